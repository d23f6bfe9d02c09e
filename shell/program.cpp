/*
 * Defines the single Program object that the shell's code shares.
 */
#include "shell/program.h"

Program program;
