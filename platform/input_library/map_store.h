#pragma once

#include "platform/input_library/control_map.h"

// The bindings kept under the application's settings key, in the group "Key map": one entry
// per action, named as Binding::storeName, holding "<key>;<gamepad control>" with SDL's names
// ("X;b", "Left;leftx-", ";" for an action bound to nothing).

// Puts the stored bindings over `map`'s defaults. False, with `map` untouched, when nothing is
// stored or any stored entry cannot be read: a damaged map is ignored as a whole.
bool loadControlMap(const char* registryKey, ControlMap* map);

// Stores every binding of `map`. False when the settings file could not be written.
bool saveControlMap(const char* registryKey, const ControlMap& map);
