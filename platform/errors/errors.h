#pragma once

#include <cstddef>
#include <cstdint>

// The calling thread's last-error code, as the platform layers leave it when a call fails,
// and the names of the codes they use.

inline constexpr std::uint32_t errorSuccess = 0;           // S_OK
inline constexpr std::uint32_t errorFileNotFound = 2;      // ERROR_FILE_NOT_FOUND
inline constexpr std::uint32_t errorInvalidHandle = 6;     // ERROR_INVALID_HANDLE
inline constexpr std::uint32_t errorNotEnoughMemory = 8;   // ERROR_NOT_ENOUGH_MEMORY
inline constexpr std::uint32_t errorBadFormat = 11;        // ERROR_BAD_FORMAT
inline constexpr std::uint32_t errorInvalidParameter = 87; // ERROR_INVALID_PARAMETER
inline constexpr std::uint32_t errorDllInitFailed = 1114;  // ERROR_DLL_INIT_FAILED

void setLastError(std::uint32_t code);
std::uint32_t lastError();

// The name of `code`'s constant ("S_OK", "ERROR_FILE_NOT_FOUND", ...), or "Unknown".
const char* errorName(std::uint32_t code);

// Room for the longest name errorName can give, with its terminating zero.
inline constexpr std::size_t errorNameCapacity = 32;
