/*
 * Turns attribute trees and the objects they hold into XML text, reads them back through
 * FXmlArchiveParser, and keeps such documents as named files in the preferences folder. Each write
 * call runs one Writer, which walks the tree recursively, writes an object in full once and refers
 * to it by number elsewhere. Objects met too deep wait in a queue that is emptied before the root
 * element closes. Saving builds the document in memory, compares it with the file, and replaces
 * the file only through a finished temporary. Loading looks in the preferences folder first and
 * then in the resources.
 */
#include "archive/FXmlArchive.h"

#include "archive/FAttrList.h"
#include "archive/FAttributes.h"
#include "archive/FXmlArchiveParser.h"
#include "archive/Leftovers.h"
#include "archive/FXmlObject.h"
#include "archive/xml/FXmlWriter.h"
#include "base/CmBuffer.h"
#include "base/CmBufferPool.h"
#include "base/FAttributeValue.h"
#include "base/OneTimeProcedure.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "core/System.h"
#include "files/FFileStream.h"
#include "files/FFileType.h"
#include "files/FMemoryStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace Quillmark {

namespace {

constexpr uint32 kLineBufferSize = 1024;
// Two digits a byte make lines of 64 digits; a block of 70 bytes takes lines of 32, 32 and 6
// bytes.
constexpr int32 kHexBytesPerLine = 32;

} // namespace

// One pool shared by all archives, built on first use. A Writer takes its line buffer here and
// gives it back in its destructor.
CmBufferPool& FXmlArchive::getLinePool()
{
	static CmBufferPool pool;
	return pool;
}

FXmlArchive::FXmlArchive(FStream* stream, int32 mode) : FAttributeArchiveBase(stream, mode)
{
}

FXmlArchive::~FXmlArchive()
{
	// Writers are local to the write methods, so the line buffer of this archive is back in the
	// pool by now.
	getLinePool().trim(0);
}

// Writing ----------------------------------------------------------------------------------

// One write call: the line buffer, the objects written so far (each held until the write ends)
// and the objects left for after the main content.
class FXmlArchive::Writer
{
public:
	explicit Writer(FStream* stream) : stream(stream), line(getLinePool().get(kLineBufferSize)) {}
	// Each object in written holds one reference and each one still queued holds a second. The
	// queue is only non-empty here when a write stopped early.
	~Writer()
	{
		for(CmObject* object : written)
			object->release();
		for(CmObject* object : deferred)
			object->release();
		getLinePool().release(line);
	}
	// A copy would release the same objects and the same line buffer a second time.
	Writer(const Writer&) = delete;
	Writer& operator=(const Writer&) = delete;

	bool declaration()
	{
		static const char8 kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
		return put(kDeclaration) && endLine(0);
	}

	// "<name" into the empty line buffer; the element's attributes follow.
	bool open(const char8* name)
	{
		line->setFillSize(0);
		return put("<") && put(name);
	}
	// The value goes in as it stands, without escaping; the overload below takes text already
	// encoded by FXmlWriter.
	bool attribute(const char8* name, const char8* value)
	{
		return put(" ") && put(name) && put("=\"") && put(value) && put("\"");
	}
	// An attribute whose value is already in the escaped form.
	bool attribute(const char8* name, const Buffer& escaped)
	{
		return put(" ") && put(name) && put("=\"") &&
		       (escaped.getFill() == 0 || line->put(escaped.data(), escaped.getFill())) && put("\"");
	}
	// Names have no element-content form: one the tokenizer could not read back fails the write.
	bool escapedName(const char8* name)
	{
		Buffer escaped;
		return FXmlWriter::appendEncoded(escaped, name, false) &&
		       static_cast<int32>(escaped.getFill()) <= kMaxAttributeText && attribute("name", escaped);
	}
	bool integer(const char8* name, int64 value)
	{
		std::snprintf(number, sizeof number, "%" PRId64, value);
		return attribute(name, number);
	}
	// An object's key is its number in this document, counted in the order the document first
	// names it: the key that identifies it in memory (its address) differs from run to run, and
	// a document written again from equal settings would differ in its keys alone, and be
	// written and put on the disk again at every save. Null stays 0.
	bool identifier(uint64 value, const char8* name = "ID")
	{
		// emplace leaves a known key alone and returns its old number. The first key gets 1, the
		// next 2, and the first one met again still gives 1.
		if(value != 0)
			value = numbers.emplace(value, uint64(numbers.size() + 1)).first->second;
		std::snprintf(number, sizeof number, "%" PRIu64, value);
		return attribute(name, number);
	}
	bool real(const char8* name, double value)
	{
		// Seventeen significant digits already bring a double back bit for bit, so 50 lose
		// nothing. Short values stay short because %g drops trailing zeros: 0.5 is written as
		// "0.5".
		std::snprintf(number, sizeof number, "%.50g", value);
		return attribute(name, number);
	}
	bool closeEmpty(int32 level) { return put("/>") && endLine(level); }
	bool closeOpen(int32 level) { return put(">") && endLine(level); }
	bool end(const char8* name, int32 level)
	{
		line->setFillSize(0);
		return put("</") && put(name) && put(">") && endLine(level);
	}
	// Goes straight to the stream, past the line buffer, so it belongs between finished lines.
	bool emptyLine() { return bytes("\r", 1); }

	bool list(FAttributes& tree, int32 level);
	bool object(CmObject* object, int32 level, const char8* name);
	// Remembers a root object; written with the deferred ones.
	void addRoot(CmObject* object)
	{
		// An object registered under two root names is queued once; both root elements then carry
		// the same number.
		if(written.insert(object).second)
		{
			// One reference is for written and lasts until the Writer ends, the other is for the
			// queue and goes once the object is written.
			object->addRef();
			object->addRef();
			deferred.push_back(object);
		}
	}
	bool deferredObjects();

private:
	bool put(const char8* text) { return line->put(text); }
	// A short write counts as a failure. Nothing to write is a success and doesn't reach the
	// stream.
	bool bytes(const void* data, int64 size) { return size == 0 || stream->writeRaw(data, size) == size; }
	// Writes the buffer, indented by three spaces per level, and the line end.
	bool endLine(int32 level)
	{
		static const char8 kIndent[] = "                                                ";
		constexpr int32 kIndentChunk = sizeof kIndent - 1;
		// Level 2 gives six spaces; an indentation longer than the constant is written in several
		// pieces.
		for(int32 left = level * 3; left > 0; left -= kIndentChunk)
			if(!bytes(kIndent, left < kIndentChunk ? left : kIndentChunk))
				return false;
		// The line ends in a carriage return alone. The buffer is emptied even after a failure, so
		// the next line doesn't start with old text.
		bool ok = line->put("\r") && bytes(line->data(), line->getFill());
		line->setFillSize(0);
		return ok;
	}
	bool text(FStringIDAttribute& value, int32 level);
	// One line of escaped text as element content.
	bool contentLine(const Buffer& escaped);
	bool block(const char8* name, const uint8* data, int64 size, int32 level);
	bool objectValue(CmObject* object, const char8* name, int32 level);
	bool attributeList(FAttrList& values, const char8* name, int32 level);

	FStream* stream;
	CmBuffer* line;
	char8 number[1024];
	// Holding the objects also keeps their addresses from being reused. If one made during the
	// write were freed, a later object at the same address would pass for already written and
	// share its number. 256 is only the initial bucket count.
	std::unordered_set<CmObject*> written{256};
	std::deque<CmObject*> deferred;
	std::unordered_map<uint64, uint64> numbers;
};

// Writes the entries of a tree in their stored order and stops at the first failure. Nested values
// come back here through objectValue(), attributeList() and object(), each time at a deeper level.
bool FXmlArchive::Writer::list(FAttributes& tree, int32 level)
{
	// Plain attribute trees are not tracked in written, so for a tree that contains itself this
	// limit is what ends the recursion, by failing the write.
	if(level > kMaxDepth)
		return false;
	int32 total = tree.count();
	for(int32 i = 0; i < total; i++)
	{
		FStringIDAttribute* value = tree.attributeAt(i);
		if(!value)
			return false;
		const char8* name = value->getKey();
		bool ok = true;
		switch(value->type())
		{
			case FAttributeValue::kInteger:
				ok = open("int") && escapedName(name) && integer("value", value->getInt()) && closeEmpty(level);
				break;
			case FAttributeValue::kFloat:
				ok = open("float") && escapedName(name) && real("value", value->getFloat()) && closeEmpty(level);
				break;
			case FAttributeValue::kText:
				ok = text(*value, level);
				break;
			case FAttributeValue::kObject:
				ok = objectValue(value->getObject(), name, level);
				break;
			// A value of another type is left out without failing the document.
			default:
				break;
		}
		if(!ok)
			return false;
	}
	return true;
}

bool FXmlArchive::Writer::text(FStringIDAttribute& value, int32 level)
{
	bool wide = value.isWideString();
	Buffer escaped;
	// The text is encoded into a buffer of its own before the element is opened, so its size can
	// decide between attribute and content.
	if(wide ? !FXmlWriter::appendEncodedWide(escaped, value.getString16())
	        : !FXmlWriter::appendEncoded(escaped, value.getString8(), false))
		return false;
	if(!open("string") || !escapedName(value.getKey()))
		return false;
	// The tokenizer reads at most kMaxAttributeText bytes of an attribute value.
	if(static_cast<int32>(escaped.getFill()) <= kMaxAttributeText)
		return attribute("value", escaped) && (!wide || attribute("wide", "true")) && closeEmpty(level);

	// The long form keeps "wide" on the opening tag, since the content line can't carry it.
	if((wide && !attribute("wide", "true")) || !closeOpen(level))
		return false;
	return contentLine(escaped) && end("string", level);
}

// For a text of blank, "a b" and line feed the line is "&#32;a b&#10;": the blank inside stays as
// it is, those at the ends become references.
bool FXmlArchive::Writer::contentLine(const Buffer& escaped)
{
	// The reader drops the blanks and line breaks around element content (the tokenizer passes
	// over those before the text, and the closing line's indentation follows it), so blanks and
	// line breaks at either end of the text itself go as character references.
	auto* bytes = static_cast<const uint8*>(escaped.data());
	uint32 size = escaped.getFill();
	auto isSpace = [](uint8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
	uint32 head = 0;
	while(head < size && isSpace(bytes[head]))
		head++;
	// In a text of blanks alone head has reached size, so tail stays there too. The first loop
	// then writes everything, and the middle and last parts are empty.
	uint32 tail = size;
	while(tail > head && isSpace(bytes[tail - 1]))
		tail--;
	line->setFillSize(0);
	auto reference = [this](uint8 c) {
		char8 code[8];
		std::snprintf(code, sizeof code, "&#%u;", c);
		return put(code);
	};
	for(uint32 i = 0; i < head; i++)
		if(!reference(bytes[i]))
			return false;
	if(tail > head && !line->put(bytes + head, tail - head))
		return false;
	for(uint32 i = tail; i < size; i++)
		if(!reference(bytes[i]))
			return false;
	return endLine(0);
}

// Writes bytes as upper-case hexadecimal, the high half first, so 0x3F becomes "3F". Empty data
// still gives an opening and a closing tag, which keeps the entry in the document.
bool FXmlArchive::Writer::block(const char8* name, const uint8* data, int64 size, int32 level)
{
	if(!open("bin") || !escapedName(name) || !closeOpen(level))
		return false;
	static const char8 kDigits[] = "0123456789ABCDEF";
	for(int64 start = 0; start < size; start += kHexBytesPerLine)
	{
		line->setFillSize(0);
		// Hex lines are indented with tabs, one more than the level, so endLine() is called with
		// level 0 and adds no spaces.
		for(int32 t = 0; t <= level; t++)
			if(!put("\t"))
				return false;
		int64 stop = size - start < kHexBytesPerLine ? size : start + kHexBytesPerLine;
		char8 digits[kHexBytesPerLine * 2];
		int32 count = 0;
		for(int64 i = start; i < stop; i++)
		{
			digits[count++] = kDigits[data[i] >> 4];
			digits[count++] = kDigits[data[i] & 0x0F];
		}
		if(!line->put(digits, static_cast<uint32>(count)) || !endLine(0))
			return false;
	}
	return end("bin", level);
}

bool FXmlArchive::Writer::attributeList(FAttrList& values, const char8* name, int32 level)
{
	// Walked from the start; the cursor is at the start again afterwards.
	values.cursor = 0;
	int32 total = values.count();
	// An empty list leaves no element behind, just like a list of a kind not handled below.
	if(total == 0)
		return true;
	const char8* type = nullptr;
	auto* objects = castTo<FObjectList>(&values);
	auto* trees = castTo<FSubList>(&values);
	auto* integers = castTo<FIntList>(&values);
	auto* floats = castTo<FFloatList>(&values);
	auto* texts = castTo<FStringList>(&values);
	if(objects)
		type = "obj";
	else if(trees)
		type = "list";
	else if(integers)
		type = "int";
	else if(floats)
		type = "float";
	else if(texts)
		type = "string";
	else
		return true;
	if(!open("list") || !escapedName(name) || !attribute("type", type) || !closeOpen(level))
		return false;
	bool ok = true;
	for(int32 i = values.cursor; i < total && ok; i++)
	{
		if(objects)
		{
			CmObject* element = objects->objects.at(i);
			// References are resolved first, so that an object and a reference to it count as the
			// same object.
			if(auto* reference = castTo<FXmlReference>(element))
				element = reference->getTarget();
			// Null and objects written before become an item that holds only the number, 0 for
			// null.
			if(!element || written.count(element))
				ok = open("item") && identifier(element ? FXmlObject::idOf(element) : 0, "value") && closeEmpty(level + 1);
			else
			{
				// Marked before its content is written: an object that leads back to itself then
				// meets its own number instead of recursing. Unlike in objectValue(), a new list
				// element is written in place at any level up to the depth limit.
				written.insert(element);
				element->addRef();
				ok = object(element, level + 1, nullptr);
			}
		}
		else if(trees)
		{
			// A missing tree, or an element that is no FAttributes, gives an empty item, so the
			// items after it keep their positions.
			auto* tree = castTo<FAttributes>(trees->trees.at(i));
			ok = open("item") && closeOpen(level + 1) && (!tree || list(*tree, level + 2)) && end("item", level + 1);
		}
		else if(integers)
			ok = open("item") && integer("value", integers->at(i)) && closeEmpty(level + 1);
		else if(floats)
			ok = open("item") && real("value", floats->at(i)) && closeEmpty(level + 1);
		else
		{
			// List texts are always encoded as wide strings and carry no "wide" attribute; a null
			// text is written as an empty one.
			Buffer escaped;
			const char16* element = texts->at(i);
			ok = FXmlWriter::appendEncodedWide(escaped, element ? element : u"") && open("item");
			// Texts too long for the tokenizer's attribute values go as content, as for "string".
			if(static_cast<int32>(escaped.getFill()) <= kMaxAttributeText)
				ok = ok && attribute("value", escaped) && closeEmpty(level + 1);
			else
				ok = ok && closeOpen(level + 1) && contentLine(escaped) && end("item", level + 1);
		}
	}
	// The cursor is reset after a failed item too.
	values.cursor = 0;
	return ok && end("list", level);
}

// Data holders are tried first and written in full wherever they occur, even when shared. What
// remains is treated as an object with an identity, written once and then named by its number.
bool FXmlArchive::Writer::objectValue(CmObject* value, const char8* name, int32 level)
{
	// A null value leaves no element, whereas a reference without a target is written below as an
	// object with ID 0.
	if(!value)
		return true;
	if(auto* tree = castTo<FAttributes>(value))
		return open("member") && escapedName(name) && closeOpen(level) && list(*tree, level + 1) && end("member", level);
	if(auto* values = castTo<FAttrList>(value))
		return attributeList(*values, name, level);
	if(auto* memory = castTo<FMemoryStream>(value))
		return block(name, memory->getData(), memory->getSize(), level);
	if(auto* buffer = castTo<CmBuffer>(value))
		return block(name, buffer->bytes(), buffer->getFill(), level);
	if(auto* view = castTo<FAttrBuffer>(value))
	{
		// A positive size without data fails the write; a negative size counts as empty.
		if(!view->data && view->size > 0)
			return false;
		return block(name, static_cast<const uint8*>(view->data), view->size < 0 ? 0 : view->size, level);
	}

	CmObject* object = value;
	if(auto* reference = castTo<FXmlReference>(value))
		object = reference->getTarget();
	// insert() reports true only on the first meeting. Later ones go straight to the short element
	// with the number.
	if(object && written.insert(object).second)
	{
		object->addRef();
		// Near the top the object is nested in place. From kDeferLevel on it is queued, and the
		// element below only names its number; the queue starts it again at level 1, so long
		// chains of objects don't run into kMaxDepth.
		if(level < kDeferLevel)
			return this->object(object, level, name);
		object->addRef();
		deferred.push_back(object);
	}
	return open("obj") && escapedName(name) && identifier(object ? FXmlObject::idOf(object) : 0) && closeEmpty(level);
}

// Writes one object in full; the caller must already have put it into written. Without a name, as
// for list items and queued objects, the element carries only class and ID.
bool FXmlArchive::Writer::object(CmObject* value, int32 level, const char8* name)
{
	if(level > kMaxDepth)
		return false;
	uint64 id = FXmlObject::idOf(value);
	String className;
	// The state comes with a reference that belongs to this method, released below whether or not
	// the writing worked.
	FAttributes* state = FXmlInstance::archivedState(value, className);
	if(!state)
		return false;
	const char8* classText = className.text8();
	bool ok = open("obj") && attribute("class", classText ? classText : "") && (!name || escapedName(name)) &&
	          identifier(id) && closeOpen(level) && list(*state, level + 1) && end("obj", level);
	state->release();
	return ok;
}

bool FXmlArchive::Writer::deferredObjects()
{
	if(deferred.empty())
		return true;
	// A document with nothing queued gets no extra empty line.
	if(!emptyLine())
		return false;
	// Writing one may defer further objects; each is let go once written.
	while(!deferred.empty())
	{
		// Taken off the queue before it is written, because writing may append to the queue.
		CmObject* next = deferred.front();
		deferred.pop_front();
		bool ok = object(next, 1, nullptr) && emptyLine();
		// Drops only the queue's reference; the one for written still keeps the object alive.
		next->release();
		if(!ok)
			return false;
	}
	return true;
}

bool FXmlArchive::writeAttributes(const char8* rootName, FAttributes& tree)
{
	if(!stream || !rootName)
		return false;
	Writer writer(stream);
	// The chain follows the order of the document. Queued objects come after the main content but
	// before the root's end tag, so the document keeps a single root element.
	return writer.declaration() && writer.open(rootName) && writer.closeOpen(0) && writer.list(tree, 1) &&
	       writer.deferredObjects() && writer.end(rootName, 0);
}

// Root objects get a short element with name and number, and their content follows after
// "rootObjects". Root attribute owners get their attributes written inside their own root element.
bool FXmlArchive::writeRootObjects(const char8* rootName)
{
	if(!stream || !rootName)
		return false;
	Writer writer(stream);
	if(!writer.declaration() || !writer.open(rootName) || !writer.closeOpen(0) || !writer.open("rootObjects") ||
	   !writer.closeOpen(1))
		return false;
	if(rootObjects)
	{
		for(int32 i = 0; i < rootObjects->count(); i++)
		{
			FStringIDAttribute* entry = rootObjects->attributeAt(i);
			CmObject* object = entry ? FAttributes::objectOf(*entry) : nullptr;
			// A root entry without an object fails the whole document instead of being skipped.
			if(!object)
				return false;
			if(auto* reference = castTo<FXmlReference>(object))
			{
				object = reference->getTarget();
				if(!object)
					return false;
			}
			if(!writer.open("root") || !writer.escapedName(entry->getKey()) ||
			   !writer.identifier(FXmlObject::idOf(object)) || !writer.closeEmpty(2))
				return false;
			// All roots are marked before the attribute sections below are written, so a section
			// that points at a root writes only its number.
			writer.addRoot(object);
		}
	}
	if(rootAttributeOwners)
	{
		for(int32 i = 0; i < rootAttributeOwners->count(); i++)
		{
			FStringIDAttribute* entry = rootAttributeOwners->attributeAt(i);
			CmObject* object = entry ? FAttributes::objectOf(*entry) : nullptr;
			if(!object)
				return false;
			auto* section = new FAttributes;
			// The owner fills a fresh section that is written at once; it is released on failure
			// as well.
			bool ok = object->writeAttributes(*section) && writer.open("root") &&
			          writer.escapedName(entry->getKey()) && writer.closeOpen(2) && writer.list(*section, 3) &&
			          writer.end("root", 2);
			section->release();
			if(!ok)
				return false;
		}
	}
	return writer.end("rootObjects", 1) && writer.deferredObjects() && writer.end(rootName, 0);
}

// Reading ----------------------------------------------------------------------------------

bool FXmlArchive::readDocument(const char8* rootName, FAttributes* target, bool withRoots, const char8* wantedRoot,
                               bool latin1Entities)
{
	if(!stream || !rootName)
		return false;
	// Without roots the parser gets null for both root collections, and the content goes to the
	// target alone.
	FXmlArchiveParser parser(*this, target, withRoots ? &made(rootObjects) : nullptr,
	                         withRoots ? &made(rootAttributeOwners) : nullptr, wantedRoot);
	if(latin1Entities)
		parser.parseOptions |= FXmlParser::kXmlLatin1Entities;
	return parser.read(rootName);
}

bool FXmlArchive::readAttributes(const char8* rootName, FAttributes& target)
{
	return readDocument(rootName, &target, false, nullptr, false);
}

bool FXmlArchive::readRootObjects(const char8* rootName, const char8* wantedRoot, bool latin1Entities)
{
	return readDocument(rootName, nullptr, true, wantedRoot, latin1Entities);
}

// Objects on streams -----------------------------------------------------------------------

bool FXmlArchive::saveObject(FStream* stream, const char8* rootName, CmObject* object)
{
	if(!object)
		return false;
	auto* state = new FAttributes;
	// The state is collected before the archive exists, so an object that fails here leaves the
	// stream untouched.
	bool ok = object->writeAttributes(*state);
	if(ok)
	{
		FXmlArchive archive(stream, kWrite);
		ok = archive.writeAttributes(rootName, *state);
	}
	state->release();
	return ok;
}

bool FXmlArchive::loadObject(FStream* stream, const char8* rootName, CmObject* object)
{
	auto* state = new FAttributes;
	FXmlArchive archive(stream, kRead);
	bool ok = archive.readAttributes(rootName, *state);
	// The object sees the state only after the document was read successfully; a damaged document
	// leaves it unchanged.
	ok = ok && object && object->readAttributes(*state);
	state->release();
	return ok;
}

// Files ------------------------------------------------------------------------------------

namespace {

constexpr int32 kOpenForReading = 5;

const TranslatedString& replaceQuestion()
{
	static const TranslatedString text(u"Do you want to replace ", "FXmlArchive");
	return text;
}

// Called both at start-up and from documentPath(), since a path may be needed before the start-up
// procedure has run.
void registerFileTypes()
{
	static std::once_flag registered;
	std::call_once(registered, [] {
		FFileType::registerType(&FXmlArchive::getFileType());
		FFileType::registerType(&FXmlArchive::getBackupFileType());
	});
}

bool xmlArchiveStartUp()
{
	registerFileTypes();
	return true;
}

OneTimeProcedure xmlArchiveStartUpProcedure(xmlArchiveStartUp, "FXmlArchive", 0);

// The temporaries of a document lie beside it as ".<name>.<pid>.tmp", with "-<n>" after the pid
// when that name is taken.
struct XmlTemporaryForm
{
	explicit XmlTemporaryForm(const std::string& target)
	{
		// "/a/b/doc.xml" gives the folder "/a/b/" and the prefix ".doc.xml."; a target without a
		// slash gives an empty folder.
		std::string::size_type slash = target.rfind('/');
		folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
		prefix = "." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
	}
	void removeStale() const { Leftovers::removeStale(folder.empty() ? "." : folder, prefix, ".tmp"); }

	std::string folder;
	std::string prefix;
};

// A new file beside the target, not yet named like anything else in the folder.
FFileStream* createTemporary(const std::string& target, std::string& temporary)
{
	XmlTemporaryForm form(target);
	form.removeStale();
	for(int32 attempt = 0; attempt < 100; attempt++)
	{
		temporary = form.folder + Leftovers::nameFor(form.prefix, ".tmp", attempt);
		// O_EXCL makes the open fail when the name exists, so a file of another writer is never
		// opened here.
		int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if(fd < 0)
		{
			// Only a taken name is worth another attempt. Other errors, such as a folder that
			// can't be written, would meet the next name too.
			if(errno == EEXIST)
				continue;
			return nullptr;
		}
		FILE* file = ::fdopen(fd, "wb");
		// fdopen() takes over the descriptor only on success, so here it is closed and the new
		// file removed by hand.
		if(!file)
		{
			::close(fd);
			::unlink(temporary.c_str());
			return nullptr;
		}
		auto* stream = new FFileStream(FFileStream::kModeReadWrite);
		stream->setFile(file);
		return stream;
	}
	return nullptr;
}

// Every byte on the disk: the C stream's buffer written out, the file as long as the document,
// and synchronised.
bool completeFile(FFileStream& stream, int64 size)
{
	FILE* file = stream.getFile();
	// fstat() and fsync() know only what has left the C stream's buffer, so the flush has to come
	// first.
	if(!file || std::fflush(file) != 0 || std::ferror(file))
		return false;
	struct stat info;
	int fd = ::fileno(file);
	return ::fstat(fd, &info) == 0 && info.st_size == size && ::fsync(fd) == 0;
}

// Answers false whenever the file can't be fully read and compared, which only costs the caller a
// new write. The size is checked before any content is read.
bool fileHoldsExactly(const std::string& path, const uint8* data, int64 size)
{
	struct stat info;
	if(::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != size)
		return false;
	FILE* file = std::fopen(path.c_str(), "rb");
	if(!file)
		return false;
	bool same = true;
	uint8 block[4096];
	for(int64 done = 0; same && done < size;)
	{
		// A document of 5000 bytes is compared in pieces of 4096 and 904; an empty one skips the
		// loop.
		const size_t wanted = size_t(std::min<int64>(int64(sizeof(block)), size - done));
		same = std::fread(block, 1, wanted, file) == wanted && std::memcmp(block, data + done, wanted) == 0;
		done += int64(wanted);
	}
	// A file that grew while it was read is not the document.
	same = same && std::fgetc(file) == EOF;
	std::fclose(file);
	return same;
}

// A rename changes the folder, which synchronising the file itself doesn't cover. Failures are
// ignored, because the document is already in place.
void syncFolder(const std::string& path)
{
	std::string::size_type slash = path.rfind('/');
	// For a file directly under the root the part before the slash would be empty, so "/" is named
	// explicitly.
	std::string folder = slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
	int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(fd >= 0)
	{
		::fsync(fd);
		::close(fd);
	}
}

} // namespace

FFileType& FXmlArchive::getFileType()
{
	// Static, because the registration keeps working with its address.
	static FFileType type(u"Quillmark XML File", FFileType::fourCC('T', 'E', 'X', 'T'), u"xml", u"xml");
	return type;
}

FFileType& FXmlArchive::getBackupFileType()
{
	static FFileType type(u"Quillmark XML File (Backup)", FFileType::fourCC('T', 'E', 'X', 'T'), u"xml.backup",
	                      u"xml.backup");
	return type;
}

// The file methods build their paths here, so one name leads to the same file in all of them. A
// backup differs only in its file type.
FNPath FXmlArchive::documentPath(const char16* name, int32 folderType, bool backup)
{
	registerFileTypes();
	FNPath path(name, folderType, FPath::kFile, nullptr, true);
	path.setFileType(backup ? getBackupFileType() : getFileType());
	path.applyExtension(false);
	return path;
}

// The caller closes the stream through FNFileSystem::closeFile(). Null stands for a missing
// document as well as one that can't be opened.
FStream* FXmlArchive::openFile(const char16* name)
{
	FNFileSystem* files = FNFileSystem::instance();
	if(!name || !files)
		return nullptr;
	// A stream keeps a reference on its path: the paths live on the heap.
	auto open = [files, name](int32 folderType) {
		auto* path = new FNPath(documentPath(name, folderType));
		FStream* stream = files->openFile(path, kOpenForReading, nullptr);
		path->release();
		return stream;
	};
	std::string target = documentPath(name, FNPath::kPreferencesFolder).getPosixText();
	if(!target.empty())
	{
		XmlTemporaryForm(target).removeStale();
		// A document that is no plain file is not read (a pipe would hold the reader for good),
		// and no other copy stands in for it: the caller keeps it aside as an unreadable one.
		struct stat item;
		if(::stat(target.c_str(), &item) == 0 && !S_ISREG(item.st_mode))
			return nullptr;
	}
	// The saved document takes precedence over the copy in the resources.
	if(FStream* stream = open(FNPath::kPreferencesFolder))
		return stream;
	// Without a bundle there is no copy to fall back on.
	if(System::getAppName().contentsFolder.empty())
		return nullptr;
	return open(FNPath::kResourcesFolder);
}

// writeBody puts the document into the stream it is given and returns whether that worked. True
// means the file now holds the document, whether it was replaced or was equal already; a refused
// question gives false.
template <class WriteBody>
bool FXmlArchive::saveDocument(const char16* name, bool ask, WriteBody writeBody)
{
	if(!name)
		return false;
	FNFileSystem* files = FNFileSystem::instance();
	FNPath path = documentPath(name, FNPath::kPreferencesFolder);
	std::string target = path.getPosixText();
	if(!files || target.empty())
		return false;
	bool exists = files->fileExists(&path);
	if(exists && ask)
	{
		String message(replaceQuestion().text());
		message.append(ConstString(name)).append(u"?");
		message.toWideString();
		// The first button replaces.
		if(Alert::show(Alert::kWarning, message.text16(), u"Replace", u"Cancel") != 1)
			return false;
	}

	// Settings are saved at every exit, mostly unchanged: a document equal to the file is not
	// written and synced again.
	FMemoryStream document;
	// The body is complete in memory before anything in the folder is touched, so an object that
	// fails to write costs nothing on the disk.
	if(!writeBody(&document) || !document.isValid())
		return false;
	int64 size = 0;
	document.getStreamSize(&size);
	if(exists && fileHoldsExactly(target, document.getData(), size))
	{
		// Leftovers of killed saves still go, as with every save.
		XmlTemporaryForm(target).removeStale();
		return true;
	}

	// The document is written under a temporary name beside the file and put in its place in
	// one step once it is complete on the disk, so that a failed write leaves the previous file
	// as it was.
	std::string temporary;
	FFileStream* file = createTemporary(target, temporary);
	if(!file)
		return false;
	// Write, synchronise, release, then rename: the file has to be open for the synchronising, and
	// it may take the document's name only when complete.
	bool ok = size == 0 || file->writeRaw(document.getData(), size) == size;
	ok = ok && completeFile(*file, size);
	file->release();
	if(!ok)
	{
		::unlink(temporary.c_str());
		return false;
	}

	// The previous file passes through its "_old" name while the new one takes its place; a
	// leftover of that name from an earlier failure goes first.
	String oldName(name);
	oldName.append(u"_old");
	oldName.toWideString();
	FNPath oldPath = documentPath(oldName.text16(), FNPath::kPreferencesFolder);
	std::string old = oldPath.getPosixText();
	if(!old.empty())
	{
		::unlink(old.c_str());
		// A hard link gives the previous file a second name while it keeps its own, so the
		// document isn't missing at any moment. Where linking fails, the save goes on without the
		// "_old" name.
		if(exists && ::link(target.c_str(), old.c_str()) != 0)
			old.clear();
	}
	// rename() replaces an existing target in one step: a reader finds either the previous
	// document or the new one.
	if(::rename(temporary.c_str(), target.c_str()) != 0)
	{
		::unlink(temporary.c_str());
		if(!old.empty() && exists)
			::unlink(old.c_str());
		return false;
	}
	// The folder is synchronised before "_old" is removed, so the previous content keeps a name
	// until the rename has been passed to the disk.
	syncFolder(target);
	if(!old.empty() && exists)
		::unlink(old.c_str());
	return true;
}

bool FXmlArchive::saveToFile(const char16* name, const char8* rootName, CmObject* object, bool ask)
{
	// Checked first, so that the user isn't asked about a save that can't happen.
	if(!object)
		return false;
	return saveDocument(name, ask, [&](FStream* stream) { return saveObject(stream, rootName, object); });
}

bool FXmlArchive::saveAttributesToFile(const char16* name, const char8* rootName, FAttributes& tree, bool ask)
{
	return saveDocument(name, ask, [&](FStream* stream) {
		FXmlArchive archive(stream, kWrite);
		return archive.writeAttributes(rootName, tree);
	});
}

bool FXmlArchive::loadFromFile(const char16* name, const char8* rootName, CmObject* object)
{
	FStream* stream = openFile(name);
	if(!stream)
		return false;
	bool ok = loadObject(stream, rootName, object);
	// openFile() returns a stream only when there is a file system instance, so it needs no check
	// here.
	FNFileSystem::instance()->closeFile(stream);
	return ok;
}

bool FXmlArchive::readAttributesFromFile(const char16* name, const char8* rootName, FAttributes& target)
{
	FStream* stream = openFile(name);
	if(!stream)
		return false;
	bool ok;
	{
		// The inner block ends the archive before the stream it works on is closed.
		FXmlArchive archive(stream, kRead);
		ok = archive.readAttributes(rootName, target);
	}
	FNFileSystem::instance()->closeFile(stream);
	return ok;
}

// Removes only the document in the preferences folder. A copy in the resources stays, and the next
// load can fall back on it.
bool FXmlArchive::deleteFile(const char16* name)
{
	FNFileSystem* files = FNFileSystem::instance();
	if(!name || !files)
		return false;
	FNPath path = documentPath(name, FNPath::kPreferencesFolder);
	return files->deleteFile(&path);
}

// Looks only in the preferences folder, so loading may succeed from the resources although this
// returns false.
bool FXmlArchive::fileExists(const char16* name)
{
	FNFileSystem* files = FNFileSystem::instance();
	if(!name || !files)
		return false;
	FNPath path = documentPath(name, FNPath::kPreferencesFolder);
	return files->fileExists(&path);
}

bool FXmlArchive::renameFile(const char16* name, const char16* newName)
{
	FNFileSystem* files = FNFileSystem::instance();
	if(!name || !newName || !files)
		return false;
	FNPath path = documentPath(name, FNPath::kPreferencesFolder);
	// The new name is handed on as given, without going through documentPath().
	return files->rename(&path, newName);
}

bool FXmlArchive::backupFile(const char16* name)
{
	FNFileSystem* files = FNFileSystem::instance();
	if(!name || !files)
		return false;
	FNPath path = documentPath(name, FNPath::kPreferencesFolder);
	FNPath backup = documentPath(name, FNPath::kPreferencesFolder, true);
	// The returned path serves only as the sign of success and is released at once.
	FPath* copy = files->copyFileTo(&path, &backup, nullptr, 0, true);
	if(!copy)
		return false;
	copy->release();
	return true;
}

bool FXmlArchive::restoreBackup(const char16* name)
{
	FNFileSystem* files = FNFileSystem::instance();
	if(!name || !files)
		return false;
	FNPath path = documentPath(name, FNPath::kPreferencesFolder);
	FNPath backup = documentPath(name, FNPath::kPreferencesFolder, true);
	// The backup is looked for before the document is deleted, so a missing backup doesn't cost
	// the document.
	if(!files->fileExists(&backup) || !files->deleteFile(&path))
		return false;
	FPath* copy = files->copyFileTo(&backup, &path, nullptr, 0, true);
	if(!copy)
		return false;
	copy->release();
	// The backup goes only after the copy has succeeded; a failed copy leaves it for another
	// attempt.
	return files->deleteFile(&backup);
}

} // namespace Quillmark
