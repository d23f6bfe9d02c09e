/*
 * Turns a test's user actions into messages for the dialog procedure and keeps what the procedure
 * does in return. The procedure gets this object as its window, so its calls come back here and
 * change the maps and records the test then reads. Looking up a control by number creates its
 * entry, so controls need no set-up.
 */
#include "tests/shell/options/scripted_dialog.h"

#include <algorithm>

// Calls the procedure directly, so its effects are in place on return; the procedure must not be
// null here.
bool ScriptedDialog::send(DialogEvent event, int control) {
    DialogMessage message{event, control};
    return procedure(*this, message, context);
}

bool ScriptedDialog::open() {
    return send(DialogEvent::Init, 0);
}

bool ScriptedDialog::click(int control) {
    return send(DialogEvent::Command, control);
}

void ScriptedDialog::moveSlider(int control, int position) {
    // Set first, because the procedure may read the position while handling the message.
    sliders[control].set(position);
    send(DialogEvent::SliderMoved, control);
}

bool ScriptedDialog::closeBox() {
    return send(DialogEvent::Close, 0);
}

std::optional<std::uint32_t> ScriptedDialog::labelColor(int control) {
    DialogMessage message{DialogEvent::ControlColor, control};
    if (!procedure(*this, message, context)) {
        return std::nullopt;
    }
    return message.textColor;
}

void ScriptedDialog::setControlText(int control, const char* text) {
    texts[control] = text;
}

void ScriptedDialog::setSliderRange(int control, int low, int high) {
    sliders[control].setRange(low, high);
}

void ScriptedDialog::setSliderPosition(int control, int position) {
    // Clamped to the range held now: 150 set before a range of 0 to 200 stays 100.
    sliders[control].set(position);
}

int ScriptedDialog::sliderPosition(int control) {
    return sliders[control].value;
}

void ScriptedDialog::endDialog(int result) {
    endResult = result;
}

void ScriptedDialog::redraw() {
    ++redraws;
}

void ScriptedDialog::messageBox(const char* text, const char* caption, BoxIcon icon) {
    boxes.push_back({text, caption, icon});
}

bool ScriptedDialog::chooseColor(std::uint32_t* rgb, std::uint32_t custom[16]) {
    // Records the starting colour before it is overwritten; the custom array is kept by pointer,
    // not copied.
    colorRequests.push_back({*rgb, custom});
    // Cancel leaves both the colour and the custom array untouched.
    if (!nextChoice) {
        return false;
    }
    *rgb = *nextChoice;
    custom[0] = *nextChoice;
    return true;
}

void ScriptedDialog::typeNumber(int control, int value) {
    // Sends no message, so the procedure sees the number only when it next reads the control.
    spins[control].set(value);
}

bool ScriptedDialog::clickCheckBox(int control) {
    checks[control] = !checks[control];
    return click(control);
}

void ScriptedDialog::addComboItem(int control, const char* text) {
    combos[control].items.emplace_back(text);
}

void ScriptedDialog::setComboSelection(int control, int index) {
    Combo& combo = combos[control];
    // With three items, index 3 or -2 selects nothing (-1), so items must be added first.
    combo.selection = index >= 0 && index < static_cast<int>(combo.items.size()) ? index : -1;
}

void ScriptedDialog::setSpinRange(int control, int low, int high) {
    spins[control].setRange(low, high);
}

void ScriptedDialog::setSpinValue(int control, int value) {
    spins[control].set(value);
}

bool ScriptedDialog::isEnabled(int control) const {
    const auto found = enabled.find(control);
    return found == enabled.end() || found->second;
}
