#pragma once
// The creators of the containers that show part of their content by their value. They build
// no unified control: the exposure and the exclusive group size to their content when
// attached and take nothing of their node but the value; the legacy group takes the node's
// rectangle, title and tooltip and always follows its parent's width.

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// "exclusive-group": an ExclusiveGroup over the control value.
UControl* createExclusiveGroup(const CreatorParams& params);
// "exclusive-group-legacy": an ExclusiveGroupLegacy, attached left and right.
UControl* createExclusiveGroupLegacy(const CreatorParams& params);
// "exposure": an Exposure over the control value.
UControl* createExposure(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI

} // namespace Quillmark
