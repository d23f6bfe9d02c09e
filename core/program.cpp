/*
 * Holds the single definitions behind the header's two extern declarations.
 */
#include "core/program.h"

Machine machine;
AppState appState;
