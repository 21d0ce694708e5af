#pragma once
// The switch control types that are nothing but an instance of the switch creator: each fixes a
// behaviour, a switch gadget and the symbol's colours; the symbol switches draw their symbol in
// the symbol colours 115, 114, 116, every other instance in the switch colours 62, 63, 64.

namespace Quillmark {
class UControl;
}

namespace Quillmark::AppUI {
class CreatorParams;
}

namespace Quillmark::AppUI::Controls {

UControl* createIncrementSwitch(const CreatorParams& params);
UControl* createNotifySwitch(const CreatorParams& params);
UControl* createOffImmediateSwitch(const CreatorParams& params);
UControl* createOffSwitch(const CreatorParams& params);
UControl* createOnImmediateSwitch(const CreatorParams& params);
UControl* createOnOffHoldSwitch(const CreatorParams& params);
UControl* createOnOffImmediateHoldSwitch(const CreatorParams& params);
UControl* createOnOffImmediateHoldLatchSwitch(const CreatorParams& params);
UControl* createOnOffImmediateSwitch(const CreatorParams& params);
UControl* createOnOffSwitch(const CreatorParams& params);
UControl* createOnOffSymbol(const CreatorParams& params);
UControl* createOnSwitch(const CreatorParams& params);
UControl* createPushImmediateSwitch(const CreatorParams& params);
UControl* createPushSwitchCustom(const CreatorParams& params);
UControl* createPushSymbol(const CreatorParams& params);

} // namespace Quillmark::AppUI::Controls
