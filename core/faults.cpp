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

constexpr const char* callDetail =
    "%sJump address: 0x%X.\nRom memory is mapped at 0x200 through 0x%X.\n"
    "Last opcode was 0x%X, processed at location 0x%X.";
constexpr const char* returnDetail = "%sTrying to return to address at 0x%X from address 0x%X.";

// The longest report is a little over 200 characters; both buffers leave ample room, and the
// report's buffer has room for the closing line after the longest detail.
constexpr int detailSize = 256;
constexpr int reportSize = detailSize + 64;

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

bool checkJumpTarget(Machine& m, std::uint32_t target) {
    const char* reason = nullptr;
    if (target < Machine::romStart) {
        reason = interpreterMemory;
    } else if (target > m.romEnd) {
        // A target equal to romEnd passes: the report itself calls romEnd the last rom address.
        reason = beyondRom;
    }
    if (reason == nullptr) {
        return false;
    }
    reportCall(m, reason, target);
    return true;
}

void reportFullStack(Machine& m, std::uint32_t target) {
    reportCall(m, fullStack, target);
}

bool checkReturnStack(Machine& m) {
    // A return with all 16 entries in use is legal: the call refuses a seventeenth entry, so a
    // full stack here holds only genuine return addresses.
    if (m.sp != 0) {
        return false;
    }
    char detail[detailSize];
    const auto pc = static_cast<unsigned>(m.pc);
    std::snprintf(detail, sizeof detail, returnDetail, emptyStack, pc, pc);
    showReport(m, detail);
    return true;
}
