#pragma once
// The application of document-based programs: binds the standard File and Edit items to the
// command manager's commands, answers the File, Edit and Windows commands and the services other
// components ask for, opens and writes documents as archived objects, keeps the recent
// documents with the menus that show them, and keeps the Undo and Redo items in step with the
// active undo manager.

#include "files/FFileType.h"
#include "gui/app/UApplication.h"
#include "gui/undo/UndoInterfaces.h"

#include <string>
#include <vector>

namespace Quillmark {

class CmContainer;
class FNPath;
class GDocument;
class GRecentDocumentPaths;
class UMenu;
class UMenuItem;

class GApplication : public UApplication
{
public:
	SW_OBJECT_CLASS(GApplication, UApplication)

	static constexpr int32 kMaxRecentDocuments = 100;
	// Recent-documents menus show at most this many items, and same names are looked for
	// among as many entries.
	static constexpr int32 kMaxRecentItems = 30;

	explicit GApplication(const ApplicationDescription& description);
	explicit GApplication(const char8* name = nullptr);
	~GApplication() override;

	static GApplication* getDocumentApplication();
	// Installs the undo-manager factory, makes the default undo manager (the active one) and
	// listens to every undo manager; initialize calls it.
	void setUpUndo();

	// ---- UApplication ----
	bool initialize(ApplicationDescription& description) override;
	void postInit() override;
	void createStandardMenus() override;
	void menuDestroyed(UMenu* menu) override;
	bool openFile(const String& path, CmObject* folder) override;
	bool canOpenFile(const String& path) override;
	int32 notify(FMessage* message) override;

	// ---- documents ----
	// Called by "New" with 0; none here.
	virtual GDocument* newDocument(int32 mode) { return nullptr; }
	// Without a path the Open dialog asks for one. The document read and shown (one reference
	// for the caller), or null.
	virtual GDocument* openDocument(CmObject* path, bool skipOpenCheck);
	// What Save, Save New Version, Save As and Revert act on; none here.
	virtual GDocument* getActiveDocument() { return nullptr; }
	// Written beside the target and renamed over it; true only when the whole document was
	// written, and only then is it saved and remembered.
	virtual bool writeDocument(GDocument* document, CmObject* path);
	// Mode 1: the types that open, mode 0: the types offered when saving.
	virtual bool getDocumentFileTypes(int32 mode, std::vector<FFileType>& list);
	virtual const FFileType& getDocumentFileType(int32 mode);
	// The given menu, or every recent-documents menu for null.
	virtual void updateRecentDocumentsMenus(UMenu* menu);

	// ---- menus and commands ----
	static void addCommandItem(UMenuItem* item, const char8* category, const char8* name);
	static UMenuItem* bindMenuItem(UMenu* menu, int32 tag, const char8* category, const char8* name);
	// Placed before Quit in the File menu of the standalone program (kind 0), else left to the
	// caller; one reference for the caller either way.
	UMenu* createRecentDocumentsMenu(const char16* title);
	const std::vector<UMenu*>& getRecentMenus() const { return recentMenus; }
	bool addRecentDocument(GDocument* document);
	bool removeRecentDocument(CmObject* path);
	// True when the file is there; otherwise the user may remove it from the list.
	bool checkRecentDocument(CmObject* path);
	static GRecentDocumentPaths& getRecentDocumentPaths();
	static int32 getMaxRecentDocuments() { return kMaxRecentDocuments; }
	// The Undo and Redo items of the controller's menu bar follow the active undo manager.
	void updateEditMenu();
	// Command tables (flags 1 File, 2 Edit, 4 Navigate, 8 Focus).
	static void registerStandardCommands(int32 flags);

	// At most maximum characters: the first and the last maximum/2 around "...", never cutting
	// a surrogate pair.
	static String abbreviateMiddle(const String& text, int32 maximum);

	// The alert texts.
	static const char16* savingFailedText();

private:
	class UndoListener;
	friend class UndoListener;

	int32 interpret(FMessage* message, bool checkOnly);
	int32 interpretFile(const String& name, bool checkOnly);
	int32 interpretEdit(const String& name, bool checkOnly);
	int32 serviceAction(FMessage* message);
	int32 save(GDocument* document, bool newVersion);
	int32 saveAs(GDocument* document);
	int32 revert(GDocument* document);
	int32 showHistory();
	// The Save As dialog from a start path: the chosen path (one reference) or null.
	FNPath* runSaveAsDialog(FNPath* start);
	bool isModal() const;

	static constexpr int32 kNotACommand = -0x7FFFFFFF;

	std::vector<UMenu*> recentMenus; // not held: the parent menus hold them
	UndoListener* undoListener = nullptr;
	bool undoSetUp = false;
};

} // namespace Quillmark
