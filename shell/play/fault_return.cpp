#include "shell/play/fault_return.h"

#include "input/key_state.h"
#include "presentation/critical_message.h"
#include "shell/app/program.h"
#include "shell/play/rom_play.h"

bool returnToMenuAfterFault(Program& program) {
    if (!program.criticalMessage.dismissed()) {
        return false;
    }
    program.criticalMessage.join();
    // The key that answered the message is not the menu's.
    program.keyReader.pollAction();
    // A reset keeps the halt, which is lifted here so that the machine runs the next rom.
    closeRom(program);
    program.machine.halted = false;
    program.flags.haltShown = false;
    program.runState = RunState::menu;
    return true;
}
