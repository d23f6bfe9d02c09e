/*
 * Keeps a last-error code for each thread and finds the name of a code's constant in a fixed
 * table.
 */
#include "platform/errors/errors.h"

#include <string_view>

namespace {

struct ErrorName {
    std::uint32_t code;
    std::string_view name;
};

constexpr ErrorName errorNames[] = {
    {errorSuccess, "S_OK"},
    {1, "ERROR_INVALID_FUNCTION"},
    {errorFileNotFound, "ERROR_FILE_NOT_FOUND"},
    {3, "ERROR_PATH_NOT_FOUND"},
    {5, "ERROR_ACCESS_DENIED"},
    {errorInvalidHandle, "ERROR_INVALID_HANDLE"},
    {errorNotEnoughMemory, "ERROR_NOT_ENOUGH_MEMORY"},
    {errorBadFormat, "ERROR_BAD_FORMAT"},
    {13, "ERROR_INVALID_DATA"},
    {errorInvalidParameter, "ERROR_INVALID_PARAMETER"},
    {errorDllInitFailed, "ERROR_DLL_INIT_FAILED"},
    {0x80004005, "E_FAIL"},
    {0x8007000E, "E_OUTOFMEMORY"},
    {0x80070057, "E_INVALIDARG"},
    {0x88760868, "D3DERR_DEVICELOST"},
    {0x8876086A, "D3DERR_NOTAVAILABLE"},
    {0x8876086B, "D3DERR_INVALIDDEVICE"},
    {0x8876086C, "D3DERR_INVALIDCALL"},
};

// Evaluated by the compiler, so a name that is too long stops the build. size() leaves out the
// terminating zero, hence the + 1: a capacity of 32 allows 31 characters.
constexpr bool everyNameFits() {
    for (const ErrorName& entry : errorNames) {
        if (entry.name.size() + 1 > errorNameCapacity) {
            return false;
        }
    }
    return true;
}
static_assert(everyNameFits(), "errorNameCapacity must hold the longest name");

// Each thread keeps its own code, so a failure on one thread never explains another's.
thread_local std::uint32_t threadLastError = errorSuccess;

} // namespace

void setLastError(std::uint32_t code) {
    threadLastError = code;
}

// Reading does not reset the code; it stays until this thread sets another.
std::uint32_t lastError() {
    return threadLastError;
}

const char* errorName(std::uint32_t code) {
    for (const ErrorName& entry : errorNames) {
        if (entry.code == code) {
            // data() can serve as a C string only because each name views a whole literal, whose
            // zero follows it. The pointer stays valid for the whole run.
            return entry.name.data();
        }
    }
    return "Unknown";
}
