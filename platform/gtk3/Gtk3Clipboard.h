#pragma once
// The clipboard on GTK: our data sources go on the CLIPBOARD selection and each flavour is
// written only when a program asks for it (the file list at once); what other programs hold is
// read through a data package that asks the owner and waits in our loop. The same package reads
// a drop's selection. Our own objects travel as the private target, which names them by this
// process's token and the offering data source's serial, never by address.

#include "ui/platform/IDataSource.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/PlatformServices.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkClipboard GtkClipboard;
typedef struct _GtkSelectionData GtkSelectionData;

namespace Quillmark::UI::Platform::Gtk3 {

// Data sources whose objects a private target may name: registered while they are offered.
namespace PrivateSources {
uint64 add(IDataSource* source);
void remove(uint64 serial);
// The registered source, or null.
IDataSource* find(uint64 serial);
} // namespace PrivateSources

// An IDataSource over other programs' data: a clipboard's (asked target by target) or one
// received selection's.
class Gtk3DataPackage : public CountedPlatformObject<IDataSource>
{
public:
	// How long a reader waits for an owner that does not answer.
	static constexpr std::chrono::milliseconds kReadTimeout{2000};

	static Gtk3DataPackage* forClipboard(GtkClipboard* clipboard);
	static Gtk3DataPackage* forSelection(GtkSelectionData* data);
	// Over data already received, target by target (tests and fuzzing).
	static Gtk3DataPackage* forTargets(std::map<std::string, std::string> contents);

	tresult queryInterface(const FUID& iid, void** object) override;

	bool hasObjects() override { return offers(privateTarget()); }
	uint32 getObjectCount() override;
	FUnknown* getObject(uint32 index) override;
	bool hasString() override;
	IString* getString() override;
	bool hasRTF() override;
	IString* getRTF() override;
	bool hasFiles() override;
	uint32 getFileCount() override;
	FUnknown* getFile(uint32 index) override;
	bool hasBitmap() override;
	FUnknown* getBitmap() override;

	// The local paths of the uri-list (read once).
	const std::vector<std::string>& getPaths();

private:
	Gtk3DataPackage() = default;
	~Gtk3DataPackage() override;

	static std::string privateTarget();
	bool offers(const std::string& target);
	// The bytes of a target, asked once; nullopt when there are none.
	const std::optional<std::string>& fetch(const std::string& target);
	void readTargets();

	GtkClipboard* clipboard = nullptr; // held
	bool targetsRead = false;
	std::vector<std::string> targets;
	std::map<std::string, std::optional<std::string>> contents;

	bool objectsRead = false;
	std::vector<IPtr<FUnknown>> objects;
	bool pathsRead = false;
	std::vector<std::string> paths;
	bool filesRead = false;
	std::vector<IPtr<FUnknown>> files;
	IPtr<IString> string;
	IPtr<IString> rtf;
	bool bitmapRead = false;
	IPtr<FUnknown> bitmap;
};

// The bytes of each flavour as the clipboard and drags write them for a data source.
namespace TransferWriter {
// UTF-8 of the source's text; nullopt when there is none, or when 8-bit text is not ASCII.
std::optional<std::string> text(IString* string);
// The local paths of the source's files.
std::vector<std::string> filePaths(IDataSource* source);
// PNG of the source's bitmap; nullopt when it has none.
std::optional<std::string> png(IDataSource* source);
} // namespace TransferWriter

class Gtk3Clipboard : public IClipboard
{
public:
	Gtk3Clipboard();
	virtual ~Gtk3Clipboard();
	Gtk3Clipboard(const Gtk3Clipboard&) = delete;
	Gtk3Clipboard& operator=(const Gtk3Clipboard&) = delete;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	void clear() override { setData(nullptr); }
	void setData(IDataSource* data) override;
	IDataSource* getData() override;

	// Rises with every setData and every change of owner by another program.
	int64 getChangeCount() const { return changeCount; }
	// True while the selection holds our own data.
	bool ownsSelection() const;

	struct Offer;

private:
	static void ownerChanged(GtkClipboard* clipboard, void* event, void* self);

	GtkClipboard* clipboard = nullptr;
	IPtr<IDataSource> held;
	bool heldIsReader = false;
	Offer* offer = nullptr; // while we own the selection
	int64 changeCount = 0;
	int64 readerChangeCount = -1;
	unsigned long ownerHandler = 0;
};

} // namespace Quillmark::UI::Platform::Gtk3
