// CarvelLibraryInstallerHelper: the privileged helper program. Its two property lists live
// in sections of their own, where the launcher reads the job description and objcopy can dump
// both; the bytes are the XML texts without a terminating NUL.

#include "helper/HelperListener.h"

#include <cstddef>

namespace {

template <size_t N> struct SectionText
{
	char bytes[N - 1];
};

template <size_t N> constexpr SectionText<N> sectionText(const char (&text)[N])
{
	SectionText<N> section{};
	for(size_t i = 0; i + 1 < N; i++)
		section.bytes[i] = text[i];
	return section;
}

__attribute__((used, section("__info_plist"))) constexpr auto kInfoPlist = sectionText(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CFBundleIdentifier</key>
	<string>com.quillmark.CarvelLibraryInstallerHelper</string>
	<key>CFBundleInfoDictionaryVersion</key>
	<string>6.0</string>
	<key>CFBundleName</key>
	<string>CarvelLibraryInstallerHelper</string>
	<key>CFBundleVersion</key>
	<string>1.8</string>
	<key>SMAuthorizedClients</key>
	<array>
		<string>anchor apple generic and identifier &quot;com.quillmark.CarvelLibraryManager&quot; and (certificate leaf[field.1.2.840.113635.100.6.1.9] /* exists */ or certificate 1[field.1.2.840.113635.100.6.2.6] /* exists */ and certificate leaf[field.1.2.840.113635.100.6.1.13] /* exists */ and certificate leaf[subject.OU] = &quot;Q0ZX7WR4KT&quot;)</string>
	</array>
</dict>
</plist>
)");

__attribute__((used, section("__launchd_plist"))) constexpr auto kLaunchdPlist = sectionText(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Label</key>
	<string>com.quillmark.CarvelLibraryInstallerHelper</string>
	<key>MachServices</key>
	<dict>
		<key>com.quillmark.CarvelLibraryInstallerHelper.mach</key>
		<true/>
	</dict>
	<key>StandardErrorPath</key>
	<string>/var/log/com.quillmark.CarvelLibraryInstallerHelper.log</string>
	<key>StandardOutPath</key>
	<string>/var/log/com.quillmark.CarvelLibraryInstallerHelper.log</string>
</dict>
</plist>
)");

} // namespace

int main()
{
#ifdef SHELFWRIGHT_HELPER_ANSWERED_MINOR
	// The tests' helper of another version: this program, answering an earlier minor version.
	return Quillmark::helperMain(SHELFWRIGHT_HELPER_ANSWERED_MINOR);
#else
	return Quillmark::helperMain();
#endif
}
