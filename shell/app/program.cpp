/*
 * Defines one Program at namespace scope, built during static initialisation.
 */
#include "shell/app/program.h"

Program program;
