/*
 * Turns a refused call or return into one critical message. The reason text is formatted into a
 * detail with the addresses involved, a closing line is added, and the result goes to the
 * machine's raiseMessage. The checks run elsewhere, so these functions test no machine state
 * themselves.
 */
#include "core/faults.h"

#include "core/machine.h"

#include <cstdio>

namespace {

constexpr const char* interpreterMemory = "Trying to jump to interpreter memory!\n";
constexpr const char* beyondRom = "Trying to jump beyond rom data!\n";
constexpr const char* emptyStack =
    "Trying to return from a sub-routine when no sub-routine jump has been made!\n";
constexpr const char* fullStack =
    "Trying to jump to a sub-routine, but maximum sub-routine jumps has been reached!\n";

// Each reason ends in its own newline, so the text after the leading %s starts on a fresh line.
constexpr const char* callDetail =
    "%sJump address: 0x%X.\nRom memory is mapped at 0x200 through 0x%X.\n"
    "Last opcode was 0x%X, processed at location 0x%X.";
constexpr const char* returnDetail = "%sTrying to return to address at 0x%X from address 0x%X.";

// The longest report is a little over 200 characters; both buffers leave ample room, and the
// report's buffer has room for the closing line after the longest detail.
constexpr int detailSize = 256;
constexpr int reportSize = detailSize + 64;

// Taking the array by reference fixes its size at compile time: at most 255 characters of detail
// plus the 51 added here fit the 320-byte report.
void showReport(Machine& m, const char (&detail)[detailSize]) {
    char report[reportSize];
    std::snprintf(report, sizeof report, "%s\nCannot recover from critical error; terminating...",
                  detail);
    m.raiseMessage(report, MessageKind::critical);
}

void reportCall(Machine& m, const char* reason, std::uint32_t target) {
    char detail[detailSize];
    std::snprintf(detail, sizeof detail, callDetail, reason, static_cast<unsigned>(target),
                  static_cast<unsigned>(m.romEnd), static_cast<unsigned>(m.lastOpcode),
                  static_cast<unsigned>(m.lastOpcodeAddress));
    showReport(m, detail);
}

} // namespace

void reportCallFault(Machine& m, CallFault fault, std::uint32_t target) {
    switch (fault) {
    case CallFault::interpreterMemory:
        reportCall(m, interpreterMemory, target);
        return;
    case CallFault::beyondRom:
        reportCall(m, beyondRom, target);
        return;
    case CallFault::fullStack:
        reportCall(m, fullStack, target);
        return;
    // No message is raised, so the machine runs on.
    case CallFault::none:
        return;
    }
}

void reportEmptyStack(Machine& m) {
    char detail[detailSize];
    const auto pc = static_cast<unsigned>(m.pc);
    // An empty stack offers no target, so pc fills both places: at 0x204 the text names 0x204
    // twice.
    std::snprintf(detail, sizeof detail, returnDetail, emptyStack, pc, pc);
    showReport(m, detail);
}
