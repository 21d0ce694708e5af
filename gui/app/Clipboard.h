#pragma once
// Copy and paste through the system clipboard. Data leaves as an outgoing converter around a
// package and is read through an incoming converter around whatever the platform holds, so a
// paste sees framework objects even when another program put only text or file names there.

#include "base/Types.h"

namespace Quillmark {

class CmObject;
class IDataPackage;
class IDataSource;

namespace Clipboard {

// A new, empty package with one reference for the caller.
IDataPackage* newDataPackage();
// Puts the package on the clipboard and consumes the caller's reference; null empties the
// clipboard (when the application's own data is still there).
void putDataPackage(IDataPackage* package);
// A package holding the object.
void putObject(CmObject* object);
// The clipboard's data, borrowed. A read that finds data replaces the previous wrapper, which
// stays usable until the next idle turn; a read that finds none answers the previous one (null
// before the first).
IDataSource* getDataSource();
// The first object of the data when it is of the class (any class with null); borrowed.
CmObject* getObject(const char8* className = nullptr);
// Forgets the last read and empties the platform clipboard.
void clear();

} // namespace Clipboard

} // namespace Quillmark
