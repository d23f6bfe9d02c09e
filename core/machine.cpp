#include "core/machine.h"

Machine machine;
AppState appState;
