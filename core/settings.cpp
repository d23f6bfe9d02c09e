/*
 * Defines the program-wide settings object, constructed during static initialization before main.
 */
#include "core/settings.h"

Settings settings;
