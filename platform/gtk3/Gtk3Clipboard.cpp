/*
 * Moves data between the toolkit's data sources and the GTK clipboard, in both directions. For
 * reading, a package asks the clipboard's owner for its target names and then for the bytes of
 * single targets on demand, waiting in a nested loop and caching each answer, a missing one
 * included. For writing, setData publishes an offer attached to a GObject, and provideFlavour
 * renders a format when somebody asks for it; the file list alone is rendered in advance. Objects
 * do not travel as bytes: the private target carries a serial that PrivateSources resolves within
 * this process. The change count decides whether getData may hand out the same reader again.
 */
#include "platform/gtk3/Gtk3Clipboard.h"

#include "base/ClassFactory.h"
#include "base/IBStream.h"
#include "base/StringConvert.h"
#include "base/StringObject.h"
#include "base/ToUtf8String.h"
#include "components/HostClasses.h"
#include "files/FNPath.h"
#include "files/IPath.h"
#include "platform/flatcanvas/IImageDecoder.h"
#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3TransferData.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ClipboardDetail {

// The map is allocated once and not freed, so an offer that ends during program shutdown can still
// remove its serial. It holds bare pointers; for the clipboard, the offer's own reference keeps
// the source alive while it is listed.
std::map<uint64, IDataSource*>& privateSources()
{
	static auto* sources = new std::map<uint64, IDataSource*>;
	return *sources;
}

// One request to the clipboard's owner; the answer may come after the reader stopped waiting.
struct PendingRead
{
	bool done = false;
	// Set when the wait ends without an answer. A callback that comes later then just frees its
	// ticket and stores nothing.
	bool abandoned = false;
	// No value means that the owner delivered nothing, which differs from delivering zero bytes.
	std::optional<std::string> bytes;
	std::vector<std::string> targets;
};

// Runs our loop (which serves GLib) until the request is answered or the time is up.
void waitFor(const std::shared_ptr<PendingRead>& pending)
{
	// The timer writes to this local variable through a pointer, so the timer must be gone before
	// the function returns. After it has fired, GLib has removed it already, and removing it again
	// would name a source that no longer exists.
	bool timedOut = false;
	const guint timer = g_timeout_add(guint(Gtk3DataPackage::kReadTimeout.count()), [](gpointer flag) -> gboolean {
		*static_cast<bool*>(flag) = true;
		return G_SOURCE_REMOVE;
	}, &timedOut);
	Gtk3Factory* factory = Gtk3Factory::get();
	// Other events are served during the wait, so callers can be entered again before it returns;
	// the readers set their flags or cache slots beforehand for that reason. Without a factory the
	// plain loop may block in each turn, since the timer wakes it at the latest.
	if(factory)
		factory->getGtk3EventHandler().runNestedLoop([&] { return pending->done || timedOut; });
	else
		while(!pending->done && !timedOut)
			g_main_context_iteration(nullptr, TRUE);
	if(!timedOut)
		g_source_remove(timer);
	pending->abandoned = !pending->done;
}

// GTK passes a bare pointer to its callback. This heap object carries a share of the request
// through it, so the request lives until both the waiting reader and the callback are done with
// it.
struct ReadTicket
{
	std::shared_ptr<PendingRead> pending;
};

std::optional<std::string> bytesOf(GtkSelectionData* data)
{
	// GTK reports a failed transfer as a negative length; a length of 0 is a valid, empty answer.
	if(!data || gtk_selection_data_get_length(data) < 0)
		return std::nullopt;
	const guchar* bytes = gtk_selection_data_get_data(data);
	const gint length = gtk_selection_data_get_length(data);
	return std::string(reinterpret_cast<const char*>(bytes), size_t(length));
}

std::string atomName(GdkAtom atom)
{
	gchar* name = gdk_atom_name(atom);
	std::string text = name ? name : "";
	g_free(name);
	return text;
}

// The caller receives the new string's first reference and takes it over with owned().
IString* newString(const std::string& utf8)
{
	std::u16string wide;
	StringConvert::toUtf16(utf8.c_str(), utf8.size(), kCP_UTF8, wide);
	auto* string = new StringObject(wide.c_str());
	return string;
}

// The pasted bytes as an IBStream for the graphics library's decoder.
class ByteStream : public CountedPlatformObject<IBStream>
{
public:
	// The bytes are referred to, not copied, so the string must outlive the stream. In getBitmap
	// it lies in the package's cache.
	explicit ByteStream(const std::string& bytes) : bytes(bytes) {}
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IBStream::iid || iid == FUnknown::iid)
			return answer(static_cast<IBStream*>(this), object);
		return refuse(object);
	}
	tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override
	{
		// The position stays within 0 and the size, so the subtraction cannot wrap. With 10 bytes
		// and the position at 8, a request for 4 gives 2 and ResultOk; the next gives 0 and
		// ResultFalse.
		const size_t count = numBytes > 0 ? std::min(size_t(numBytes), bytes.size() - position) : 0;
		if(count)
			std::memcpy(buffer, bytes.data() + position, count);
		position += count;
		if(numBytesRead)
			*numBytesRead = int32(count);
		return count ? ResultOk : ResultFalse;
	}
	tresult write(const void*, int32, int32*) override { return ResultNotImplemented; }
	tresult seek(int64 offset, int32 mode, int64* result) override
	{
		// Mode 1 counts from the position, mode 2 from the end, any other from the start. With 10
		// bytes, mode 2 and offset -4 lead to 6, while offset 1 leads to 11 and is refused with
		// the position unchanged. The end itself is a valid target.
		const int64 base = mode == 1 ? int64(position) : mode == 2 ? int64(bytes.size()) : 0;
		const int64 target = base + offset;
		if(target < 0 || target > int64(bytes.size()))
			return ResultInvalidArgument;
		position = size_t(target);
		if(result)
			*result = target;
		return ResultOk;
	}
	tresult tell(int64* result) override
	{
		if(result)
			*result = int64(position);
		return ResultOk;
	}

private:
	const std::string& bytes;
	size_t position = 0;
};

// Returns a path object whose reference belongs to the caller, or null when no path class is
// available or the name is not accepted. Each early exit releases the path made so far.
FUnknown* newPath(const std::string& bytes)
{
	// Paths come from the context's host classes, as every other component makes them.
	IPath2* path = nullptr;
	if(Gtk3Factory* factory = Gtk3Factory::get())
		if(IContext* context = factory->getContext())
			if(FUnknown* classes = context->createHostClasses())
			{
				IHostClasses* host = nullptr;
				if(classes->queryInterface(IHostClasses::iid, reinterpret_cast<void**>(&host)) == ResultOk && host)
				{
					host->createInstance(IPath2::iid, reinterpret_cast<void**>(&path));
					host->release();
				}
				classes->release();
			}
	// The class factory is the second choice, for when there is no context or its host classes
	// gave no path.
	if(!path)
		if(ClassFactory* classes = ClassFactory::instance())
			if(FUnknown* made = classes->createByCID(IPath2::iid))
			{
				made->queryInterface(IPath2::iid, reinterpret_cast<void**>(&path));
				made->release();
			}
	if(!path)
		return nullptr;
	// A file that is gone is a file, not a folder.
	const bool folder = g_file_test(bytes.c_str(), G_FILE_TEST_IS_DIR);
	// A file's name is bytes: a native path keeps them beside its text, which cannot hold a name
	// that is no UTF-8; any other path is given the text.
	if(FNPath* native = FNPath::castUnknown(path))
	{
		native->setPathType(folder ? IPath::kFolder : IPath::kFile);
		native->setPosixPath(bytes.c_str());
		if(native->getPosixText().empty())
		{
			path->release();
			return nullptr;
		}
		return path;
	}
	// A text as long as the path buffer is refused too, because the terminator needs the last
	// place.
	std::u16string wide;
	StringConvert::toUtf16(bytes.c_str(), bytes.size(), kCP_UTF8, wide);
	if(wide.empty() || wide.size() >= size_t(IPath::kPathBufferSize) ||
	   path->setPath(wide.c_str(), folder ? IPath::kFolder : IPath::kFile) != ResultOk)
	{
		path->release();
		return nullptr;
	}
	return path;
}

} // namespace Gtk3ClipboardDetail

using namespace Gtk3ClipboardDetail;

namespace PrivateSources {

// Serials start at 1 and are not reused, so a stale one from an ended offer finds nothing instead
// of a newer source. The source is not referenced here: the caller must remove the serial before
// the source goes.
uint64 add(IDataSource* source)
{
	static uint64 lastSerial = 0;
	const uint64 serial = ++lastSerial;
	privateSources()[serial] = source;
	return serial;
}

void remove(uint64 serial)
{
	privateSources().erase(serial);
}

IDataSource* find(uint64 serial)
{
	auto it = privateSources().find(serial);
	return it == privateSources().end() ? nullptr : it->second;
}

} // namespace PrivateSources

// ---- reading ----

Gtk3DataPackage* Gtk3DataPackage::forClipboard(GtkClipboard* clipboard)
{
	auto* package = new Gtk3DataPackage;
	package->clipboard = GTK_CLIPBOARD(g_object_ref(clipboard));
	return package;
}

// The data has already arrived, so the package gets one target and no clipboard to ask. A failed
// transfer gives a package that offers nothing.
Gtk3DataPackage* Gtk3DataPackage::forSelection(GtkSelectionData* data)
{
	std::map<std::string, std::string> contents;
	if(std::optional<std::string> bytes = bytesOf(data))
		contents[atomName(gtk_selection_data_get_target(data))] = *bytes;
	return forTargets(std::move(contents));
}

// Marking the targets as read keeps readTargets from asking anybody; whatever is not in the given
// map counts as not offered.
Gtk3DataPackage* Gtk3DataPackage::forTargets(std::map<std::string, std::string> given)
{
	auto* package = new Gtk3DataPackage;
	package->targetsRead = true;
	for(auto& [target, bytes] : given)
	{
		package->targets.push_back(target);
		package->contents[target] = std::move(bytes);
	}
	return package;
}

Gtk3DataPackage::~Gtk3DataPackage()
{
	if(clipboard)
		g_object_unref(clipboard);
}

tresult Gtk3DataPackage::queryInterface(const FUID& iid, void** object)
{
	if(iid == IDataSource::iid || iid == FUnknown::iid)
		return answer(static_cast<IDataSource*>(this), object);
	return refuse(object);
}

std::string Gtk3DataPackage::privateTarget()
{
	return privateTargetName();
}

void Gtk3DataPackage::readTargets()
{
	if(targetsRead)
		return;
	// Set before the wait, so a call arriving during the nested loop returns with the list still
	// empty instead of asking a second time. After a timeout the list stays empty for the life of
	// this package.
	targetsRead = true;
	if(!clipboard)
		return;
	auto pending = std::make_shared<PendingRead>();
	gtk_clipboard_request_targets(
	    clipboard,
	    [](GtkClipboard*, GdkAtom* atoms, gint count, gpointer data) {
		    std::unique_ptr<ReadTicket> ticket(static_cast<ReadTicket*>(data));
		    if(ticket->pending->abandoned)
			    return;
		    // The owner may be another program: a null list is accepted and at most 1000 names are
		    // taken.
		    for(gint i = 0; atoms && i < count && i < 1000; ++i)
			    ticket->pending->targets.push_back(atomName(atoms[i]));
		    ticket->pending->done = true;
	    },
	    new ReadTicket{pending});
	waitFor(pending);
	targets = pending->targets;
}

bool Gtk3DataPackage::offers(const std::string& target)
{
	readTargets();
	return std::find(targets.begin(), targets.end(), target) != targets.end();
}

const std::optional<std::string>& Gtk3DataPackage::fetch(const std::string& target)
{
	auto found = contents.find(target);
	if(found != contents.end())
		return found->second;
	// The empty slot is entered before anything is asked, so a target that is not offered, fails
	// or times out is not requested again. The reference stays valid during the wait, because a
	// std::map does not move its entries when others are added.
	std::optional<std::string>& slot = contents[target];
	if(!clipboard || !offers(target))
		return slot;
	auto pending = std::make_shared<PendingRead>();
	gtk_clipboard_request_contents(
	    clipboard, gdk_atom_intern(target.c_str(), FALSE),
	    [](GtkClipboard*, GtkSelectionData* data, gpointer user) {
		    std::unique_ptr<ReadTicket> ticket(static_cast<ReadTicket*>(user));
		    if(ticket->pending->abandoned)
			    return;
		    ticket->pending->bytes = bytesOf(data);
		    ticket->pending->done = true;
	    },
	    new ReadTicket{pending});
	waitFor(pending);
	slot = pending->bytes;
	return slot;
}

uint32 Gtk3DataPackage::getObjectCount()
{
	if(!objectsRead)
	{
		// The objects are collected on the first call and kept for the life of the package. An
		// index for which the source has no object is skipped, so three named indices with one
		// missing give a count of 2.
		objectsRead = true;
		const std::optional<std::string>& data = fetch(privateTarget());
		PrivateObjects named;
		// Objects come only from a source we offer now, named with our own token.
		if(data && parsePrivateData(data->data(), data->size(), named))
			if(IDataSource* source = PrivateSources::find(named.serial))
				for(uint32 index : named.indices)
					if(FUnknown* object = source->getObject(index))
						objects.emplace_back(object);
	}
	return uint32(objects.size());
}

FUnknown* Gtk3DataPackage::getObject(uint32 index)
{
	return index < getObjectCount() ? objects[index].get() : nullptr;
}

// Looks at the target names alone and transfers no text, so getString can still give null when the
// owner fails to deliver or sends bytes that are not UTF-8.
bool Gtk3DataPackage::hasString()
{
	return offers(kTargetUtf8String) || offers(kTargetPlainText);
}

IString* Gtk3DataPackage::getString()
{
	if(string)
		return string;
	// The UTF-8 target is preferred; one that is missing or holds invalid text leads on to plain
	// text. A repeated call after a failure uses the cached answers.
	for(const char* target : {kTargetUtf8String, kTargetPlainText})
	{
		const std::optional<std::string>& data = fetch(target);
		if(data && isUtf8Text(data->data(), data->size()))
		{
			std::string text = *data;
			// Terminators sent along with the text are cut off: "ab" followed by two NULs becomes
			// "ab".
			while(!text.empty() && text.back() == '\0')
				text.pop_back();
			string = owned(newString(text));
			break;
		}
	}
	return string;
}

bool Gtk3DataPackage::hasRTF()
{
	return offers(kTargetRtf);
}

IString* Gtk3DataPackage::getRTF()
{
	if(rtf)
		return rtf;
	const std::optional<std::string>& data = fetch(kTargetRtf);
	// Null means that no rich text was delivered.
	if(!data)
		return nullptr;
	// Rich text that is not UTF-8 gives a string without text.
	if(isUtf8Text(data->data(), data->size()))
	{
		std::string text = *data;
		while(!text.empty() && text.back() == '\0')
			text.pop_back();
		rtf = owned(newString(text));
	}
	else
		rtf = owned<IString>(new StringObject());
	return rtf;
}

bool Gtk3DataPackage::hasFiles()
{
	return offers(kTargetUriList);
}

const std::vector<std::string>& Gtk3DataPackage::getPaths()
{
	if(!pathsRead)
	{
		// As with the other flags, this is set before the fetch, whose wait may lead back here.
		pathsRead = true;
		const std::optional<std::string>& data = fetch(kTargetUriList);
		if(data)
			paths = parseUriList(data->data(), data->size());
	}
	return paths;
}

uint32 Gtk3DataPackage::getFileCount()
{
	return uint32(getPaths().size());
}

FUnknown* Gtk3DataPackage::getFile(uint32 index)
{
	if(!filesRead)
	{
		// The path objects are made together on the first request; asking for the count alone
		// makes none.
		filesRead = true;
		for(const std::string& path : getPaths())
			if(FUnknown* made = newPath(path))
				files.push_back(owned(made));
	}
	return index < files.size() ? files[index].get() : nullptr;
}

bool Gtk3DataPackage::hasBitmap()
{
	return offers(kTargetPng);
}

FUnknown* Gtk3DataPackage::getBitmap()
{
	if(bitmapRead)
		return bitmap;
	// A failure is remembered too: later calls return the empty result without fetching or
	// decoding again.
	bitmapRead = true;
	const std::optional<std::string>& data = fetch(kTargetPng);
	Gtk3Factory* factory = Gtk3Factory::get();
	Graphics::IFactory* graphics = factory ? factory->getGraphicsFactory() : nullptr;
	if(!data || !graphics)
		return nullptr;
	Graphics::IImageDecoder* decoder = nullptr;
	if(graphics->queryInterface(Graphics::IImageDecoder::iid, reinterpret_cast<void**>(&decoder)) != ResultOk ||
	   !decoder)
		return nullptr;
	// The library's decoder bounds what a picture may make it allocate.
	IPtr<ByteStream> stream = owned(new ByteStream(*data));
	if(Graphics::IPlatformBitmap* decoded = decoder->createBitmapFromStream(stream))
		bitmap = owned<FUnknown>(decoded);
	decoder->release();
	return bitmap;
}

// ---- writing ----

namespace TransferWriter {

// Gives UTF-8, or no value when there is nothing that can be written; provideFlavour then leaves
// the request unanswered. An empty string is still a value and is sent as such.
std::optional<std::string> text(IString* string)
{
	if(!string)
		return std::nullopt;
	if(string->isWideString())
	{
		const char16* units = string->getText16();
		if(!units)
			return std::nullopt;
		return utf16ToUtf8(units, std::char_traits<char16>::length(units));
	}
	// ASCII bytes are the same in UTF-8. Any byte above 0x7F would depend on a code page that is
	// not known here, so 0xE9 refuses the whole text.
	const char8* bytes = string->getText8();
	if(!bytes)
		return std::nullopt;
	// 8-bit text is written only when it is ASCII.
	for(const char8* at = bytes; *at; ++at)
		if(static_cast<unsigned char>(*at) > 0x7F)
			return std::nullopt;
	return std::string(bytes);
}

// Items that yield no path are left out, so the result can be shorter than the source's file
// count.
std::vector<std::string> filePaths(IDataSource* source)
{
	std::vector<std::string> paths;
	const uint32 count = source ? source->getFileCount() : 0;
	for(uint32 i = 0; i < count; ++i)
	{
		FUnknown* item = source->getFile(i);
		// A native path gives the bytes of its name on disk, which its text may not keep.
		if(FNPath* native = FNPath::castUnknown(item))
		{
			if(std::string bytes = native->getPosixText(); !bytes.empty())
			{
				paths.push_back(bytes);
				continue;
			}
		}
		IPath* path = nullptr;
		if(!item || item->queryInterface(IPath::iid, reinterpret_cast<void**>(&path)) != ResultOk || !path)
			continue;
		String text;
		const bool read = getPathText(path, text);
		path->release();
		// Made wide first, so that the length counts the same UTF-16 units that text16 gives.
		text.toWideString();
		if(read && !text.isEmpty())
			paths.push_back(utf16ToUtf8(text.text16(), size_t(text.length())));
	}
	return paths;
}

std::optional<std::string> png(IDataSource* source)
{
	FUnknown* bitmap = source ? source->getBitmap() : nullptr;
	cairo_surface_t* surface = bitmap ? surfaceFromBitmap(bitmap) : nullptr;
	if(!surface)
		return std::nullopt;
	std::string bytes;
	const cairo_status_t status = cairo_surface_write_to_png_stream(
	    surface,
	    [](void* closure, const unsigned char* data, unsigned int length) {
		    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
		    return CAIRO_STATUS_SUCCESS;
	    },
	    &bytes);
	cairo_surface_destroy(surface);
	// Bytes written before an error are dropped rather than sent as a cut-off picture.
	if(status != CAIRO_STATUS_SUCCESS)
		return std::nullopt;
	return bytes;
}

} // namespace TransferWriter

// ---- the clipboard ----

// What the selection holds while it is ours: the data source, its file list written at once,
// its serial for the private target. Owned by a GObject that GTK knows as the owner.
struct Gtk3Clipboard::Offer
{
	Gtk3Clipboard* clipboard = nullptr;
	IPtr<IDataSource> source;
	std::string uriList;
	uint64 serial = 0;
	// The owner holds this offer through its object data. A reference back would keep both alive
	// for good.
	GObject* owner = nullptr;
};

namespace Gtk3ClipboardDetail {

// These numbers go into the target entries, and GTK hands them back to provideFlavour as info.
// Both text targets share one flavour.
enum Flavour : guint
{
	kFlavourText,
	kFlavourRtf,
	kFlavourFiles,
	kFlavourPng,
	kFlavourObjects
};

// GTK calls this when somebody requests a target, possibly long after setData. Text, pictures and
// the object count are therefore taken from the source at that moment.
void provideFlavour(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer owner)
{
	auto* offer = static_cast<Gtk3Clipboard::Offer*>(g_object_get_data(G_OBJECT(owner), "sw-offer"));
	if(!offer || !offer->source)
		return;
	IDataSource* source = offer->source;
	std::optional<std::string> bytes;
	switch(info)
	{
	case kFlavourText: bytes = TransferWriter::text(source->getString()); break;
	case kFlavourRtf: bytes = TransferWriter::text(source->getRTF()); break;
	case kFlavourFiles: bytes = offer->uriList; break;
	case kFlavourPng: bytes = TransferWriter::png(source); break;
	case kFlavourObjects:
		if(source->hasObjects())
			bytes = makePrivateData(offer->serial, source->getObjectCount());
		break;
	default: break;
	}
	// The 8 is the width of one unit in bits, so the data passes as plain bytes. Setting nothing
	// tells the requester that the conversion failed.
	if(bytes)
		gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
		                       reinterpret_cast<const guchar*>(bytes->data()), gint(bytes->size()));
}

void freeOffer(gpointer data)
{
	auto* offer = static_cast<Gtk3Clipboard::Offer*>(data);
	// The serial is removed before the offer lets go of its source, so the registry does not point
	// to a source that is gone.
	PrivateSources::remove(offer->serial);
	delete offer;
}

} // namespace Gtk3ClipboardDetail

Gtk3Clipboard::Gtk3Clipboard()
{
	clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
	if(clipboard)
		ownerHandler = g_signal_connect(clipboard, "owner-change", G_CALLBACK(&Gtk3Clipboard::ownerChanged), this);
	// A name left over from another run of ours at the same address is taken back.
	privateTargetName();
}

Gtk3Clipboard::~Gtk3Clipboard()
{
	// Disconnected before the clear below, which changes the owner and would otherwise call into
	// an object being destroyed. The GtkClipboard belongs to GTK and is not released here.
	if(clipboard && ownerHandler)
		g_signal_handler_disconnect(clipboard, ownerHandler);
	if(offer && clipboard)
		gtk_clipboard_clear(clipboard);
	offer = nullptr;
}

// The pointer is handed out without adding a reference.
tresult Gtk3Clipboard::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IClipboard::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IClipboard*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

void Gtk3Clipboard::ownerChanged(GtkClipboard*, void*, void* data)
{
	auto* self = static_cast<Gtk3Clipboard*>(data);
	// Our own taking of the selection is counted by setData already.
	if(self->ownsSelection())
		return;
	// A different count makes getData drop its cached reader and look at the new content.
	self->changeCount++;
}

bool Gtk3Clipboard::ownsSelection() const
{
	// An offer alone is not proof: GTK must still name its GObject as the owner of the selection.
	return offer && clipboard && gtk_clipboard_get_owner(clipboard) == offer->owner;
}

// Takes over one reference from the caller and releases it on each way out; until then held and
// the offer can take their own. Null empties the clipboard if the content is ours.
void Gtk3Clipboard::setData(IDataSource* data)
{
	if(data != held.get())
		held = data;
	heldIsReader = false;
	changeCount++;
	if(!clipboard)
	{
		if(data)
			data->release();
		return;
	}
	if(!data)
	{
		// Another program's content stays.
		if(ownsSelection())
			gtk_clipboard_clear(clipboard);
		offer = nullptr;
		return;
	}

	auto* made = new Offer;
	made->clipboard = this;
	made->source = data;
	made->serial = PrivateSources::add(data);
	std::vector<GtkTargetEntry> entries;
	auto add = [&entries](const char* name, guint flavour) {
		entries.push_back({const_cast<gchar*>(name), 0, flavour});
	};
	std::vector<std::string> paths = data->getFileCount() ? TransferWriter::filePaths(data) : std::vector<std::string>();
	if(data->getFileCount())
	{
		// The file list is written now, as it is when the data was put.
		made->uriList = makeUriList(paths);
		add(kTargetUriList, kFlavourFiles);
		add(kTargetUtf8String, kFlavourText);
		add(kTargetPlainText, kFlavourText);
	}
	if(data->hasBitmap())
		add(kTargetPng, kFlavourPng);
	if(data->hasString())
	{
		add(kTargetUtf8String, kFlavourText);
		add(kTargetPlainText, kFlavourText);
	}
	if(data->hasRTF())
		add(kTargetRtf, kFlavourRtf);
	if(data->hasObjects())
		add(privateTargetName(), kFlavourObjects);

	// A plain GObject serves as the selection's identity. When its last reference goes, freeOffer
	// runs and ends the offer with it.
	GObject* owner = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
	made->owner = owner;
	g_object_set_data_full(owner, "sw-offer", made, &freeOffer);
	offer = nullptr;
	const bool taken = gtk_clipboard_set_with_owner(
	    clipboard, entries.data(), guint(entries.size()), &provideFlavour,
	    [](GtkClipboard*, gpointer gone) {
		    // Another owner took the selection, or we cleared it: the offer ends here.
		    auto* ended = static_cast<Offer*>(g_object_get_data(G_OBJECT(gone), "sw-offer"));
		    // A newer offer may be current by the time this one ends, so the member is cleared
		    // just when it still points to the ended one. The unref below then frees the offer.
		    if(ended && ended->clipboard && ended->clipboard->offer == ended)
			    ended->clipboard->offer = nullptr;
		    g_object_unref(gone);
	    },
	    owner);
	// When GTK refuses, it ignores the callbacks it was given, so the owner and its offer must be
	// freed here.
	if(taken)
		offer = made;
	else
		g_object_unref(owner);
	data->release();
}

// The returned source stays owned by this object, and a later setData or getData may replace it.
IDataSource* Gtk3Clipboard::getData()
{
	if(!clipboard)
		return nullptr;
	// While our own content is on the clipboard, a paste receives the very object that was put.
	if(held && !heldIsReader && ownsSelection())
		return held;
	// A reader made at count 4 serves until the count changes. After another program copies, the
	// count is 5, and a new reader starts with empty caches.
	if(held && heldIsReader && readerChangeCount == changeCount)
		return held;
	readerChangeCount = changeCount;
	held = owned<IDataSource>(Gtk3DataPackage::forClipboard(clipboard));
	heldIsReader = true;
	return held;
}

} // namespace Quillmark::UI::Platform::Gtk3
