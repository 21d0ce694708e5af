/*
 * Tests how shared libraries and plug-in bundles are opened, how an address is traced to its
 * image, and what a set-group-id program refuses to load or drops from its environment. The first
 * tests call the host functions in this process. The last two need root: they install a helper
 * program in a folder from protectedLoaderFolder(), run it through runAsUser() and compare the
 * printed lines with the expected text. File owners, mode bits and environment variables are set
 * before a run, since the started program takes them over at that moment.
 */
#include "platform/host/HostLibrary.h"

#include "platform/host/HostFiles.h"
#include "platform/host/HostSecureMode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>

#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quillmark;

TEST(HostLibrary, LoadsAPlainLibraryAndFindsSymbols)
{
	void* handle = Host::openLibrary(SW_FIXTURE_DIR "/hostfixture.so");
	// Fatal on failure, because the lines below call through what the handle yields.
	ASSERT_NE(handle, nullptr);
	auto answer = reinterpret_cast<int (*)()>(Host::findSymbol(handle, "swFixtureAnswer"));
	ASSERT_NE(answer, nullptr);
	EXPECT_EQ(answer(), 42);
	EXPECT_EQ(Host::findSymbol(handle, "noSuchSymbol"), nullptr);
	// dlsym would take a null handle for RTLD_DEFAULT on Linux and search the whole program, so
	// null has to be answered before it gets there.
	EXPECT_EQ(Host::findSymbol(nullptr, "swFixtureAnswer"), nullptr);
	Host::closeLibrary(handle);
	EXPECT_EQ(Host::openLibrary(SW_FIXTURE_DIR "/missing.so"), nullptr);
	EXPECT_EQ(Host::openLibrary(""), nullptr);
}

TEST(HostLibrary, ImagePathOfOwnCodeIsThisProgram)
{
	std::string path;
	ASSERT_TRUE(Host::imagePathOf(reinterpret_cast<const void*>(&Host::imagePathOf), path));
	// Holds only while the test program's path contains "host_tests"; renaming the program breaks
	// it.
	EXPECT_NE(path.find("host_tests"), std::string::npos) << path;
	EXPECT_EQ(Host::folderOf("/a/b/c.so"), "/a/b");
	EXPECT_EQ(Host::folderOf("c.so"), "");
}

// The loader's own answer is the reference for a library opened later, the C library, and an
// address in no image at all; for the program it is the kernel's, which no name it was started
// by changes. The loader names the program by that name, so an address in the program (a
// sanitizer's stand-in for a C library function lies there too) is told by its image's base.
TEST(HostLibrary, ImagePathOfAnAddressIsTheImageTheLoaderNames)
{
	void* handle = Host::openLibrary(SW_FIXTURE_DIR "/hostfixture.so");
	ASSERT_NE(handle, nullptr);
	int onTheStack = 0;
	const void* addresses[] = {reinterpret_cast<const void*>(&Host::folderOf), Host::findSymbol(handle, "swFixtureAnswer"),
	                           reinterpret_cast<const void*>(&std::fflush), &onTheStack};
	// The address of a function linked into the program gives the base that marks the program's
	// own image in the loop.
	Dl_info program{};
	ASSERT_NE(dladdr(addresses[0], &program), 0);
	const std::string programPath = std::filesystem::read_symlink("/proc/self/exe").string();
	for(const void* address : addresses)
	{
		Dl_info info{};
		// An image without a name counts as unknown, just like an address dladdr cannot place.
		const bool known = dladdr(address, &info) != 0 && info.dli_fname && *info.dli_fname;
		const bool inProgram = known && info.dli_fbase == program.dli_fbase;
		std::string path;
		// The stack address has to return false here, so failure is tested by the same line as
		// success.
		ASSERT_EQ(Host::imagePathOf(address, path), known) << address;
		if(known)
			EXPECT_EQ(path, inProgram ? programPath : std::string(info.dli_fname)) << address;
	}
	std::string path;
	ASSERT_TRUE(Host::imagePathOf(addresses[0], path));
	EXPECT_EQ(path, Host::runningProgramPath());
	Host::closeLibrary(handle);
}

TEST(HostLibrary, BundlesAreSharedAndCarryTheirLibrary)
{
	const std::string folder = SW_FIXTURE_DIR "/FixtureBundle.bundle";
	// The library's name comes from the folder's name with ".bundle" replaced by ".so", and a
	// trailing slash neither empties that name nor doubles the separator.
	EXPECT_EQ(Host::Bundle::executablePathOf(folder + "/"), folder + "/Rodarids/MacOS/FixtureBundle.so");
	EXPECT_EQ(Host::Bundle::open(SW_FIXTURE_DIR "/NoSuch.bundle"), nullptr);

	Host::Bundle* bundle = Host::Bundle::open(folder);
	ASSERT_NE(bundle, nullptr);
	// A trailing slash still names the same bundle: the second open returns the same object and
	// raises its count from 1 to 2, so each open needs its own release.
	Host::Bundle* again = Host::Bundle::open(folder + "/");
	EXPECT_EQ(again, bundle);
	EXPECT_EQ(bundle->retainCount(), 2);
	again->release();
	EXPECT_EQ(bundle->retainCount(), 1);

	// Opening a bundle does not load its code; until loadExecutable() succeeds a symbol lookup
	// yields null.
	EXPECT_EQ(bundle->functionPointer("swFixtureAnswer"), nullptr);
	ASSERT_TRUE(bundle->loadExecutable());
	auto answer = reinterpret_cast<int (*)()>(bundle->functionPointer("swFixtureAnswer"));
	ASSERT_NE(answer, nullptr);
	EXPECT_EQ(answer(), 42);
	bundle->unloadExecutable();
	EXPECT_FALSE(bundle->isExecutableLoaded());
	bundle->release();
}

namespace {

namespace fs = std::filesystem;

// A new folder no user but root can change, all the way from "/" (a folder below the temporary
// folder, which everyone may write, never is): in the build tree when that is root's alone,
// else below /run. Empty when none can be had.
std::string protectedLoaderFolder()
{
	for(std::string base : {std::string(HOST_TEST_ROOTS), std::string("/run/shelfwright-tests")})
	{
		::mkdir(base.c_str(), 0755);
		// mkdtemp writes the chosen name into this string, so the pattern afterwards holds the
		// real path. It creates the folder with mode 0700, which the user "nobody" could not
		// enter; hence the wider mode set next.
		std::string pattern = base + "/loader-XXXXXX";
		if(!::mkdtemp(pattern.data()))
			continue;
		::chmod(pattern.c_str(), 0755);
		// The check covers the parents too, so a base below a folder that others can write is
		// rejected, its new folder is removed and the next base is tried.
		if(Host::isProtectedFromUsers(pattern))
			return pattern;
		::rmdir(pattern.c_str());
	}
	return std::string();
}

// Runs the program as the local user "nobody" (no supplementary groups); its output and errors.
std::string runAsUser(const std::string& program, const std::vector<std::string>& arguments)
{
	int out[2];
	if(::pipe(out) != 0)
		return "no pipe";
	pid_t child = ::fork();
	if(child == 0)
	{
		::dup2(out[1], 1);
		::dup2(out[1], 2);
		::close(out[0]);
		// execv wants a writable pointer array ending in null, with the program itself as first
		// entry. The pointers refer to the caller's strings, which stay alive until the exec.
		std::vector<char*> argv{const_cast<char*>(program.c_str())};
		for(const std::string& argument : arguments)
			argv.push_back(const_cast<char*>(argument.c_str()));
		argv.push_back(nullptr);
		// Groups go first and the user id last, since giving up root first would take away the
		// right to change the groups. If a step or the exec fails, the child ends with 127 and
		// prints nothing of its own, which the caller sees as differing output.
		if(::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0)
			::execv(program.c_str(), argv.data());
		::_exit(127);
	}
	::close(out[1]);
	std::string text;
	char buffer[4096];
	ssize_t n;
	// Reading ends when no writer is left, which is why the parent has closed its own write end.
	// It comes before waitpid, as a child blocked on a full pipe would never exit.
	while((n = ::read(out[0], buffer, sizeof(buffer))) > 0)
		text.append(buffer, static_cast<size_t>(n));
	::close(out[0]);
	int status = 0;
	::waitpid(child, &status, 0);
	return text;
}

} // namespace

TEST(HostLibrary, InSecureModeCodeLoadsOnlyFromWhereNoUserCanChangeIt)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "installing a program set-group-id and running it as a user needs root";
	std::string base = protectedLoaderFolder();
	ASSERT_FALSE(base.empty()) << "no folder that only root can change";
	// The application's bundle as installed: its program set-group-id, a library beside it, and
	// a plug-in bundle inside.
	fs::path macos = fs::path(base) / "Probe.app/Rodarids/MacOS";
	fs::path plugin = fs::path(base) / "Probe.app/Rodarids/PlugIns/FixtureBundle.bundle";
	fs::create_directories(macos);
	fs::create_directories(plugin);
	fs::copy(SW_FIXTURE_DIR "/FixtureBundle.bundle", plugin, fs::copy_options::recursive);
	std::string probe = (macos / "probe").string();
	std::string library = (macos / "libflatcanvas.so.2").string();
	fs::copy_file(HOST_LOAD_PROBE, probe);
	fs::copy_file(SW_FIXTURE_DIR "/hostfixture.so", library);
	// The first id from 47012 upwards that the group database doesn't know. It differs from the
	// user's group 65534, so the set-group-id bit really changes the effective group, which is
	// what makes the kernel start the program in secure mode.
	gid_t group = 47012;
	while(::getgrgid(group))
		group++;
	// The owner is set before the mode, because chown clears the set-group-id bit of an
	// executable.
	ASSERT_EQ(::chown(probe.c_str(), 0, group), 0);
	ASSERT_EQ(::chmod(probe.c_str(), 02755), 0);
	ASSERT_TRUE(Host::isProtectedFromUsers(base));

	const std::string refusal = "is not loaded: users other than root can change it, and the program runs in secure mode.";
	struct Case
	{
		const char* what;
		// Only this one path changes hands, not what lies below it.
		std::string givenToUser; // empty: nothing
		bool setGroupId;
		std::vector<std::string> arguments;
		std::string output;
	};
	// Owning a folder is enough for a refusal even while the library in it stays root's, since a
	// folder's owner can replace its entries. The last case repeats that ownership without the
	// set-group-id bit and expects "secure 0" and a loaded library.
	const Case cases[] = {
	    {"root's alone", "", true, {"library", library}, "secure 1\nloaded\n"},
	    {"the program's folder belongs to the user", macos.string(), true, {"library", library},
	     "secure 1\nThe library \"" + library + "\" " + refusal + "\nnot loaded\n"},
	    {"the library belongs to the user", library, true, {"library", library},
	     "secure 1\nThe library \"" + library + "\" " + refusal + "\nnot loaded\n"},
	    {"a plug-in bundle root's alone", "", true, {"bundle", plugin.string()}, "secure 1\nloaded\n"},
	    {"a folder of the plug-in bundle belongs to the user", (plugin / "Rodarids").string(), true, {"bundle", plugin.string()},
	     "secure 1\nThe library \"" + (plugin / "Rodarids/MacOS/FixtureBundle.so").string() + "\" " + refusal + "\nnot loaded\n"},
	    {"the program's folder belongs to the user, outside secure mode", macos.string(), false, {"library", library},
	     "secure 0\nloaded\n"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		if(!c.givenToUser.empty())
			ASSERT_EQ(::chown(c.givenToUser.c_str(), 65534, 65534), 0);
		if(!c.setGroupId)
			ASSERT_EQ(::chmod(probe.c_str(), 0755), 0);
		EXPECT_EQ(runAsUser(probe, c.arguments), c.output);
		// Each case must start with everything root's and the bit set, so both are restored here;
		// chown comes first again.
		if(!c.givenToUser.empty())
			ASSERT_EQ(::chown(c.givenToUser.c_str(), 0, 0), 0);
		ASSERT_EQ(::chmod(probe.c_str(), 02755), 0);
	}
	fs::remove_all(base);
}

TEST(HostLibrary, SecureModeDropsTheVariablesThatNameDataOrCode)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "installing a program set-group-id and running it as a user needs root";
	std::string base = protectedLoaderFolder();
	ASSERT_FALSE(base.empty()) << "no folder that only root can change";
	std::string probe = base + "/probe";
	fs::copy_file(HOST_LOAD_PROBE, probe);
	ASSERT_EQ(::chown(probe.c_str(), 0, 47012), 0);
	// Damaged ICU data, a module folder and a font configuration a user put in place.
	for(std::string_view name : Host::unsafeEnvironmentNames())
		::setenv(std::string(name).c_str(), "/home/someone/planted", 1);
	// The helper's "kept" lines are expected in the order of the list, one for each name.
	std::string everyName;
	for(std::string_view name : Host::unsafeEnvironmentNames())
		everyName += "kept " + std::string(name) + "\n";
	ASSERT_EQ(::chmod(probe.c_str(), 02755), 0);
	// The variables set above reach the helper because execv passes on this process's environment;
	// with all of them dropped only the first line remains.
	EXPECT_EQ(runAsUser(probe, {"environment", "-"}), "secure 1\n");
	ASSERT_EQ(::chmod(probe.c_str(), 0755), 0);
	EXPECT_EQ(runAsUser(probe, {"environment", "-"}), "secure 0\n" + everyName) << "outside secure mode all stay";
	for(std::string_view name : Host::unsafeEnvironmentNames())
		::unsetenv(std::string(name).c_str());
	// Guards the list itself: the run above would also pass if one of these names were missing
	// from it. The closing line end keeps a longer name from matching.
	for(const char* name : {"ICU_DATA", "GTK_PATH", "GIO_EXTRA_MODULES", "FONTCONFIG_FILE", "XDG_DATA_DIRS", "LOCPATH"})
		EXPECT_NE(everyName.find(std::string("kept ") + name + "\n"), std::string::npos) << name;
	fs::remove_all(base);
}
