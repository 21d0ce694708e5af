#pragma once
// What plug-in modules find in the host context: the host application (names, version, paths,
// language, translation, commands, opening files, the start-up status text, product texts) and
// the host menu bar through which a plug-in adds its own commands to the application's menus.
// 8-bit texts are zero-terminated byte strings, UTF-16 texts zero-terminated 16-bit strings.

#include "base/FUnknown.h"

namespace Quillmark {

class IPath;

class IHostApplicationA : public FUnknown
{
public:
	SW_INTERFACE_IID(0xCC0B7716, 0x362B4EE5, 0x89EE5F41, 0x5458463F)

	// The host name when one was set before the first question, else the application's name;
	// the first answer is kept.
	virtual const char8* getHostNameA() = 0;
	virtual const char8* getHostVersionA() = 0;
	virtual const char8* getHostBuildA() = 0;
	// The path is written only when it fits kPathBufferUnits, else an empty text.
	virtual tresult getApplicationPathA(char8* buffer) = 0;
	virtual tresult queryHandle(void** handle) = 0;
	virtual tresult getLanguageCodeA(char8* buffer) = 0;
	// An empty text when the translation does not fit the buffer.
	virtual tresult translateA(const char8* text, char8* buffer, int32 size) = 0;

	// The units a path buffer handed to the host holds, terminator included.
	static constexpr int32 kPathBufferUnits = 1024;

protected:
	~IHostApplicationA() = default;
};

class IHostApplicationObsolete : public IHostApplicationA
{
public:
	SW_INTERFACE_IID(0x14129EE3, 0x811948A8, 0x83C6B4BA, 0x6FBAE976)

	// Execute: the command's result; otherwise 0 when it could be executed.
	virtual tresult interpretCommand(const char8* category, const char8* name, bool execute) = 0;
	// POSIX paths; the project folder may be null.
	virtual tresult openFileA(const char8* path, const char8* projectFolder) = 0;
	virtual tresult getProjectPathA(char8** buffer) = 0;

protected:
	~IHostApplicationObsolete() = default;
};

class IHostApplication2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x43B13CC1, 0x1B754432, 0xA09CD952, 0x7C1DD0AC)

	// From any thread: off the GUI thread the document opens later on the GUI thread and the
	// answer is 0 at once.
	virtual tresult openDocument(IPath* path, IPath* projectFolder) = 0;

protected:
	~IHostApplication2() = default;
};

class IHostApplicationW : public FUnknown
{
public:
	SW_INTERFACE_IID(0x97E507DA, 0xE5594EEA, 0xA5AC4042, 0xE458F2B4)

	virtual const char16* getHostNameW() = 0;
	virtual const char16* getHostVersionW() = 0;
	virtual const char16* getHostBuildW() = 0;
	virtual tresult getApplicationPathW(char16* buffer) = 0;
	virtual tresult reservedW() = 0;

protected:
	~IHostApplicationW() = default;
};

class IHostApplicationNameSetter : public FUnknown
{
public:
	SW_INTERFACE_IID(0x14737D3B, 0x19844756, 0x9BE0066E, 0x9B333184)

	virtual tresult setHostName(const char16* name) = 0;

protected:
	~IHostApplicationNameSetter() = default;
};

class ISplashDisplayA : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5A104B3A, 0x09D34D46, 0xA3979A37, 0x5775A157)

	virtual tresult showSplashTextA(const char8* text) = 0;

protected:
	~ISplashDisplayA() = default;
};

class ISplashDisplayW : public FUnknown
{
public:
	SW_INTERFACE_IID(0x915B5C7B, 0x37A247B6, 0xB5421F40, 0xFF823CF5)

	virtual tresult showSplashTextW(const char16* text) = 0;

protected:
	~ISplashDisplayW() = default;
};

// Answered by the application object when it has version details of its own.
class IHostVersionInfo : public FUnknown
{
public:
	SW_INTERFACE_IID(0x44AD7BC8, 0x24FB43DB, 0xBB6759C3, 0x8233492A)

	virtual tresult getVersionInfo(void* info) = 0;

protected:
	~IHostVersionInfo() = default;
};

class IHostProductInfo : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA8E1A52A, 0x8E24416A, 0xB9592174, 0x2443FB74)

	virtual const char16* getProductName() = 0;
	virtual const char16* getProductVersion() = 0;
	virtual const char16* getProductBuild() = 0;

protected:
	~IHostProductInfo() = default;
};

class IHostProductInfo2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x24434191, 0x173C42D9, 0xBAE041CF, 0x2B858FC2)

	virtual const char8* getProductInfo2() = 0;

protected:
	~IHostProductInfo2() = default;
};

class IHostProductInfo3 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x47BF68B9, 0x88B33748, 0xABB63507, 0xA537985D)

	virtual const char8* getProductInfo3() = 0;

protected:
	~IHostProductInfo3() = default;
};

// Made through the host classes by its interface id.
class IHostMenuBar : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA42A9119, 0x161E4547, 0x98A26FB7, 0x69140E24)

	// The menu path names menus separated by "/"; group counts the runs of items between
	// separators from the top. 4 without a document application or menu bar, 2 for an unknown
	// menu.
	virtual tresult addMenuItem(uint64 owner, const char8* menuPath, const char16* title, int32 group,
	                            const char8* category, const char8* name) = 0;
	// Removes every item the owner added, from all menus and submenus.
	virtual tresult cleanupMenu(uint64 owner) = 0;

protected:
	~IHostMenuBar() = default;
};

} // namespace Quillmark
