/*
 * Lets callers address files by URI without knowing which file system serves them. Each public
 * method hands a small lambda to dispatch or dispatchPair, which resolve the URI to a
 * FilesystemBase, strip it down to its path and run the lambda on both. Failures to resolve come
 * back in the method's own result type, so callers have one place to test for errors. Nothing is
 * cached here: the resolver is asked again on each call.
 */
#include "files/fs/Filesystem.h"

#include "files/fs/FilesystemBase.h"
#include "files/fs/Resolver.h"

#include <cerrno>

namespace Quillmark::FS {

namespace {

// A success that holds a null pointer is turned into an error here, so dispatch and dispatchPair
// can dereference the value after testing hasError alone.
Result<FilesystemBase*> resolveURI(const Core::URI& uri)
{
	IResolver* resolver = getResolver();
	if(!resolver)
		return genericError(1, ErrorText::noFilesystem);
	Result<FilesystemBase*> result = resolver->resolve(uri);
	if(result && !result.value())
		return genericError(1, ErrorText::noFilesystem);
	return result;
}

// The other parts of the URI end here; they have done their work in the resolver, and the file
// system sees a plain path.
Core::Path pathOf(const Core::URI& uri)
{
	return Core::Path(uri.path());
}

// Runs `operation` on the URI's file system with its path; a resolution failure is answered
// in the operation's result type.
template <class Operation>
auto dispatch(const Core::URI& uri, Operation operation) -> decltype(operation(std::declval<FilesystemBase&>(), Core::Path()))
{
	// The return type is that of the operation, so it must be a type that can be built from an
	// error; this is why the lambdas below return Result.
	Result<FilesystemBase*> filesystem = resolveURI(uri);
	if(filesystem.hasError())
		return filesystem.error();
	return operation(*filesystem.value(), pathOf(uri));
}

// Both URIs must resolve, and to the same file system: the first one's operation only knows its
// own paths, and another file system's path text would name something unrelated there.
template <class Operation>
auto dispatchPair(const Core::URI& first, const Core::URI& second, Operation operation)
    -> decltype(operation(std::declval<FilesystemBase&>(), Core::Path(), Core::Path()))
{
	Result<FilesystemBase*> firstFilesystem = resolveURI(first);
	if(firstFilesystem.hasError())
		return firstFilesystem.error();
	Result<FilesystemBase*> secondFilesystem = resolveURI(second);
	if(secondFilesystem.hasError())
		return secondFilesystem.error();
	// The file system objects are compared, not the URI texts: two differently written URIs pass
	// if the resolver gives the same object for both.
	if(firstFilesystem.value() != secondFilesystem.value())
		return genericError(EXDEV, ErrorText::crossFilesystem);
	return operation(*firstFilesystem.value(), pathOf(first), pathOf(second));
}

// Copies the URI and swaps its path, so the other parts carry over to the answer. Taking a Result
// lets callers hand in a failed lookup directly, and its error is passed through.
Result<Core::URI> withPath(const Core::URI& uri, const Result<Core::Path>& path)
{
	if(path.hasError())
		return path.error();
	Core::URI result = uri;
	result.setPath(path.value().text());
	return result;
}

} // namespace

Result<Core::URI> Filesystem::absolute(const Core::URI& uri)
{
	// This path is wrapped in a Result to fit withPath; canonical hands over its own, with any
	// error in it.
	return dispatch(uri, [&](FilesystemBase& fs, const Core::Path& path) { return withPath(uri, Result<Core::Path>(fs.absolute(path))); });
}

Result<Core::URI> Filesystem::canonical(const Core::URI& uri)
{
	return dispatch(uri, [&](FilesystemBase& fs, const Core::Path& path) { return withPath(uri, fs.canonical(path)); });
}

Result<FileType> Filesystem::status(const Core::URI& uri, bool followLinks)
{
	// Capturing by reference holds here and below because dispatch runs the lambda before it
	// returns and does not keep it.
	return dispatch(uri, [&](FilesystemBase& fs, const Core::Path& path) { return fs.status(path, followLinks); });
}

Result<uint64> Filesystem::fileSize(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.fileSize(path); });
}

Result<TimePoint> Filesystem::lastWriteTime(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.lastWriteTime(path); });
}

// A URI that cannot be resolved gives an error, not false, so test hasError before reading the
// value; the same goes for the other yes-or-no queries below.
Result<bool> Filesystem::exists(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.exists(path); });
}

Result<bool> Filesystem::isRegularFile(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.isRegularFile(path); });
}

Result<bool> Filesystem::isDirectory(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.isDirectory(path); });
}

Result<bool> Filesystem::isSymlink(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.isSymlink(path); });
}

Result<bool> Filesystem::isOther(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.isOther(path); });
}

Result<bool> Filesystem::isEmpty(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.isEmpty(path); });
}

// The answer is a bare path, not a URI. To use it with this class again, the caller has to put it
// into one.
Result<Core::Path> Filesystem::readSymlink(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.readSymlink(path); });
}

// Options combine as bits: recursive with skipErrors is 1 | 4 = 5. Entries carry paths rather than
// URIs, and the callback receives the file system along with them.
Result<void> Filesystem::iterate(const Core::URI& uri, IterationOption options, const IterationCallback& callback)
{
	return dispatch(uri, [&](FilesystemBase& fs, const Core::Path& path) { return fs.iterate(path, options, callback); });
}

// The entries hold paths without their file system, so keep the URI you searched from if they are
// to be opened later. The same holds for globRegEx.
Result<std::vector<DirectoryEntry>> Filesystem::glob(const Core::URI& uri, const Core::String& pattern, IterationOption options)
{
	return dispatch(uri, [&](FilesystemBase& fs, const Core::Path& path) { return fs.glob(path, pattern, options); });
}

Result<std::vector<DirectoryEntry>> Filesystem::globRegEx(const Core::URI& uri, const Core::String& expression, IterationOption options)
{
	return dispatch(uri, [&](FilesystemBase& fs, const Core::Path& path) { return fs.globRegEx(path, expression, options); });
}

Result<VolumeInfo> Filesystem::volumeInfo(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.volumeInfo(path); });
}

Result<void> Filesystem::setCurrentDirectory(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.setCurrentDirectory(path); });
}

Result<void> Filesystem::createFile(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.createFile(path); });
}

// Mode and buffering are handed on unchecked; the file system decides what it accepts and reports
// a refusal in the result.
Result<std::shared_ptr<IStream>> Filesystem::open(const Core::URI& uri, OpenMode mode, bool buffered)
{
	return dispatch(uri, [&](FilesystemBase& fs, const Core::Path& path) { return fs.open(path, mode, buffered); });
}

Result<void> Filesystem::createDirectory(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.createDirectory(path); });
}

Result<void> Filesystem::createDirectories(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.createDirectories(path); });
}

// The order of arguments counts: the existing file first, the new name second.
Result<void> Filesystem::createHardLink(const Core::URI& existing, const Core::URI& link)
{
	return dispatchPair(existing, link, [](FilesystemBase& fs, const Core::Path& a, const Core::Path& b) { return fs.createHardLink(a, b); });
}

// The target has to resolve too, and to the same file system as the link, or nothing is created.
// The returned URI is built by the file system from the path it reports, not by withPath from
// either argument.
Result<Core::URI> Filesystem::createSymlink(const Core::URI& target, const Core::URI& link)
{
	// The return type is spelled out because the lambda returns an error in one place and a URI in
	// the other, from which no single type could be deduced.
	return dispatchPair(target, link, [](FilesystemBase& fs, const Core::Path& a, const Core::Path& b) -> Result<Core::URI> {
		Result<Core::Path> made = fs.createSymlink(a, b);
		if(made.hasError())
			return made.error();
		return fs.toURI(made.value());
	});
}

// Two different file systems are refused with EXDEV before anything is touched; there is no
// fallback that carries the bytes across.
Result<void> Filesystem::copy(const Core::URI& source, const Core::URI& destination)
{
	return dispatchPair(source, destination, [](FilesystemBase& fs, const Core::Path& a, const Core::Path& b) { return fs.copy(a, b); });
}

Result<void> Filesystem::copyRecursive(const Core::URI& source, const Core::URI& destination)
{
	return dispatchPair(source, destination, [](FilesystemBase& fs, const Core::Path& a, const Core::Path& b) { return fs.copyRecursive(a, b); });
}

// Between file systems this fails with EXDEV, and so does copy, so a caller moving data across has
// to open both ends and transfer it.
Result<void> Filesystem::rename(const Core::URI& source, const Core::URI& destination)
{
	return dispatchPair(source, destination, [](FilesystemBase& fs, const Core::Path& a, const Core::Path& b) { return fs.rename(a, b); });
}

Result<void> Filesystem::remove(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.remove(path); });
}

Result<void> Filesystem::removeAll(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.removeAll(path); });
}

Result<void> Filesystem::setLastWriteTime(const Core::URI& uri, TimePoint time)
{
	return dispatch(uri, [&](FilesystemBase& fs, const Core::Path& path) { return fs.setLastWriteTime(path, time); });
}

// If the file system reports a failure it is returned as it is; the item is not removed in some
// other way instead.
Result<void> Filesystem::moveToTrash(const Core::URI& uri)
{
	return dispatch(uri, [](FilesystemBase& fs, const Core::Path& path) { return fs.moveToTrash(path); });
}

} // namespace Quillmark::FS
