#include "platform/gtk/gtk_module.h"

#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

struct Loaded {
    const GtkModule* module = nullptr;
    std::string error;
};

// The module's path: TAVIK_GTK_MODULE beside the folder the program runs from.
std::string modulePath(std::string* error) {
    std::string program(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= program.size()) {
        *error = "the program's own path is unknown (/proc/self/exe)";
        return {};
    }
    program.resize(static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1) + TAVIK_GTK_MODULE;
}

Loaded load() {
    Loaded loaded;
    const std::string path = modulePath(&loaded.error);
    if (path.empty()) {
        return loaded;
    }
    // Every symbol at once: a module that cannot be bound fails here, not in the middle of a
    // dialog.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        loaded.error = dlerror();
        return loaded;
    }
    const auto* module = static_cast<const GtkModule*>(dlsym(handle, "tavik_gtk_module"));
    if (module == nullptr || module->version != gtkModuleVersion) {
        loaded.error = path + " is not the module of this build of Tavik";
        dlclose(handle);
        return loaded;
    }
    // The module stays loaded for the rest of the run: GTK cannot be unloaded once started.
    loaded.module = module;
    return loaded;
}

const Loaded& loadedOnce() {
    static const Loaded loaded = load();
    return loaded;
}

} // namespace

const GtkModule* gtkModule() {
    return loadedOnce().module;
}

const char* gtkModuleError() {
    return loadedOnce().error.c_str();
}
