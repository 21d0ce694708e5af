#pragma once
// The host application as plug-ins see it. Every text comes from the application object and
// its controller; without an application the texts are empty and the operations fail as they
// say. Name and version texts are copied once and answered the same for the rest of the process,
// whichever thread asks first. The FUnknown operations are left to the subclass.

#include "base/String.h"
#include "ui/plugin/IHostApplication.h"

#include <functional>
#include <mutex>
#include <string>

namespace Quillmark {

class UHostApplication : public IHostApplicationObsolete,
                         public IHostApplication2,
                         public IHostApplicationW,
                         public IHostApplicationNameSetter,
                         public ISplashDisplayA,
                         public ISplashDisplayW,
                         public IHostVersionInfo,
                         public IHostProductInfo,
                         public IHostProductInfo2,
                         public IHostProductInfo3
{
public:
	UHostApplication() = default;
	UHostApplication(const UHostApplication&) = delete;
	UHostApplication& operator=(const UHostApplication&) = delete;

	// ---- IHostApplicationA, IHostApplicationObsolete ----
	const char8* getHostNameA() override;
	const char8* getHostVersionA() override;
	const char8* getHostBuildA() override;
	tresult getApplicationPathA(char8* buffer) override;
	tresult queryHandle(void** handle) override;
	tresult getLanguageCodeA(char8* buffer) override;
	tresult translateA(const char8* text, char8* buffer, int32 size) override;
	tresult interpretCommand(const char8* category, const char8* name, bool execute) override;
	tresult openFileA(const char8* path, const char8* projectFolder) override;
	tresult getProjectPathA(char8** buffer) override;

	// ---- IHostApplication2 ----
	tresult openDocument(IPath* path, IPath* projectFolder) override;

	// ---- IHostApplicationW ----
	const char16* getHostNameW() override;
	const char16* getHostVersionW() override;
	const char16* getHostBuildW() override;
	tresult getApplicationPathW(char16* buffer) override;
	tresult reservedW() override { return ResultOk; }

	// ---- the others ----
	tresult setHostName(const char16* name) override;
	tresult showSplashTextA(const char8* text) override;
	tresult showSplashTextW(const char16* text) override;
	tresult getVersionInfo(void* info) override;
	const char16* getProductName() override;
	const char16* getProductVersion() override { return getHostVersionW(); }
	const char16* getProductBuild() override { return getHostBuildW(); }
	const char8* getProductInfo2() override;
	const char8* getProductInfo3() override;

protected:
	~UHostApplication() = default;

	// The application's folder as UTF-8 POSIX text (the bundle's contents folder); empty
	// without one.
	virtual std::string getApplicationFolder() const;

private:
	// A text copied once; until then the source is asked on every question. With
	// keepEmpty, the first answer is kept even when empty.
	class KeptText
	{
	public:
		const char8* get8(const std::function<String()>& source, bool keepEmpty);
		const char16* get16(const std::function<String()>& source, bool keepEmpty);

	private:
		std::mutex lock;
		bool kept = false;
		std::string text8;
		std::u16string text16;
	};

	std::mutex nameLock;
	String hostName;
	KeptText nameA, versionA, buildA, nameW, versionW, buildW, productName, product2, product3;

	String currentHostName();
};

} // namespace Quillmark
