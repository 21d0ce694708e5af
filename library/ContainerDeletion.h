#pragma once
// Removing one container: its file to the user's trash (or left in place), its registration
// links removed, and the model told that it is no longer present.

namespace Quillmark {

class WQDKPXSound;

namespace WQD {

// Refuses a container marked deny-remove unless told to ignore the mark. With moveToTrash the
// file goes to the trash first (its failure stops everything); then the links go. With
// resetInModel the container's size becomes 0, its dependencies are emptied and its observers
// are told. Every outcome is logged with the container's path.
bool deleteKPXSound(WQDKPXSound& container, bool moveToTrash, bool ignoreDenyRemove, bool resetInModel);

} // namespace WQD
} // namespace Quillmark
