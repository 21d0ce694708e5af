// The window's start as a user meets it: Shelfwright started with its window on the X server of
// the run ($DISPLAY; scripts/bench.sh starts one) over a generated tree of 2,000 containers,
// until the first line of its library list is on the screen, against a plain GTK 3 program that
// walks the same folders, reads every container's header, fills a tree view with one row per
// container and prints its count once the tree view has painted its rows. Both are whole
// processes, started alternately; "vs_plain_gtk" is the program's time over the plain one's
// (goal: at most 2). The tree holds its containers 20 to a library (100 libraries), and one to a
// library (2,000 libraries, each a line of the window's list).
//
// The idle window: once its first line is on the screen, the pointer moved off it and the scan
// over, the program's wake-ups a second against those of the plain program's window left up
// ("--stay"), which GTK lets sleep until something happens.
//
// The program's first line is watched for where a user sees it, on the screen: the window is
// found by its title, its header's accent line gives the top of its content (a menu bar above
// it moves it down) and a pixel of the first line's ground, which the list's empty place does
// not have, tells that the line is painted. The polls ask the X server for single pixels.
#include "app/tests/probe/XWindowSearch.h"
#include "bench/ContentTreeBench.h"
#include "bench/SmokeSize.h"
#include "files/SystemFolders.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quillmark;
namespace Fixtures = Quillmark::LibraryFixtures;
using Bench::kContainersPerLibrary;
using Bench::secondsSince;
using Bench::writeContentTree;
using XWindowSearch::findWindow;

namespace {

// Long enough for the sanitizers' builds of the smoke run.
constexpr auto kPatience = std::chrono::seconds(90);

// The skin's colours that the lines test of the window also checks: the header's accent line,
// 54 pixels below the top of the content, and a line's ground; the lines begin 56 pixels below
// that top, 72 pixels each.
constexpr unsigned long kAccentColour = 0x2F6FD0;
constexpr unsigned long kLineColour = 0xFAFBFD;
constexpr int kAccentBelowTop = 54;
constexpr int kLineGroundBelowTop = 56 + 66;
constexpr int kLineGroundX = 300;

// A window that went away between two requests is no failure of the benchmark's.
int ignoreXError(Display*, XErrorEvent*)
{
	return 0;
}

bool near(unsigned long pixel, unsigned long wanted)
{
	for(int shift : {16, 8, 0})
		if(std::abs(int((pixel >> shift) & 255) - int((wanted >> shift) & 255)) > 6)
			return false;
	return true;
}

// The window's top of content: the row of its accent line less the line's depth; -1 while the
// header is not painted.
int contentTop(Display* display, Window window)
{
	constexpr int kFrom = 40, kRows = 61;
	XImage* image = XGetImage(display, window, 3, kFrom, 1, kRows, AllPlanes, ZPixmap);
	if(!image)
		return -1;
	int top = -1;
	for(int y = 0; y < kRows && top < 0; y++)
		if(near(XGetPixel(image, 0, y), kAccentColour))
			top = kFrom + y - kAccentBelowTop;
	XDestroyImage(image);
	return top;
}

bool linePainted(Display* display, Window window, int top)
{
	XImage* image = XGetImage(display, window, kLineGroundX, top + kLineGroundBelowTop, 1, 1, AllPlanes, ZPixmap);
	if(!image)
		return false;
	const bool painted = near(XGetPixel(image, 0, 0), kLineColour);
	XDestroyImage(image);
	return painted;
}

// Ends the child and waits for it; a child that does not end on SIGTERM within ten seconds is
// killed.
void endChild(pid_t child)
{
	::kill(child, SIGTERM);
	const auto start = std::chrono::steady_clock::now();
	while(::waitpid(child, nullptr, WNOHANG) != child)
	{
		if(secondsSince(start) > 10)
		{
			::kill(child, SIGKILL);
			::waitpid(child, nullptr, 0);
			return;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
}

void showOnTheDisplay()
{
	::unsetenv("WAYLAND_DISPLAY");
	::unsetenv("SHELFWRIGHT_PLATFORM");
	::setenv("GDK_BACKEND", "x11", 1);
	::setenv("GTK_THEME", "Adwaita", 1);
	::setenv("NO_AT_BRIDGE", "1", 1);
	::setenv("GTK_USE_PORTAL", "0", 1);
}

// Seconds from the program's start to its first painted list line, -1 when none came. The
// program is ended then, unless `kept` takes its process id.
double programToFirstLine(Display* display, pid_t* kept = nullptr)
{
	const auto start = std::chrono::steady_clock::now();
	pid_t child = ::fork();
	if(child == 0)
	{
		showOnTheDisplay();
		const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
		::dup2(nothing, STDOUT_FILENO);
		::dup2(nothing, STDERR_FILENO);
		::execl(SHELFWRIGHT_PROGRAM, SHELFWRIGHT_PROGRAM, nullptr);
		::_exit(121);
	}
	if(child < 0)
		return -1;
	double painted = -1;
	Window window = 0;
	int top = -1;
	while(painted < 0 && secondsSince(start) < std::chrono::duration<double>(kPatience).count())
	{
		if(!window)
			window = findWindow(display, DefaultRootWindow(display), "Shelfwright");
		else if(top < 0)
			top = contentTop(display, window);
		else if(linePainted(display, window, top))
			painted = secondsSince(start);
		if(painted < 0)
		{
			if(::waitpid(child, nullptr, WNOHANG) == child)
				return -1;
			// Often enough to time the line to a few milliseconds, seldom enough not to keep the
			// X server, which serves the program too, busy with the polls.
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
	}
	if(kept && painted >= 0)
		*kept = child;
	else
		endChild(child);
	return painted;
}

// Starts the plain program on the run's display, its standard output the pipe's read end that
// `output` gets and its errors dropped (`stay`: its window kept up once it has painted its rows);
// -1 when it could not start.
pid_t startPlainProgram(bool stay, int& output)
{
	int pipe[2];
	if(::pipe(pipe) != 0)
		return -1;
	pid_t child = ::fork();
	if(child == 0)
	{
		showOnTheDisplay();
		::dup2(pipe[1], STDOUT_FILENO);
		::close(pipe[0]);
		::close(pipe[1]);
		const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
		::dup2(nothing, STDERR_FILENO);
		::execl(PLAIN_GTK_LIST_PROGRAM, PLAIN_GTK_LIST_PROGRAM, stay ? "--stay" : nullptr, nullptr);
		::_exit(121);
	}
	::close(pipe[1]);
	if(child < 0)
	{
		::close(pipe[0]);
		return -1;
	}
	output = pipe[0];
	return child;
}

// Seconds from the plain program's start to its line after the first paint, -1 when it failed;
// `rows` gets the count it printed.
double plainToFirstRows(int64& rows)
{
	const auto start = std::chrono::steady_clock::now();
	int output = -1;
	const pid_t child = startPlainProgram(false, output);
	if(child < 0)
		return -1;
	std::string printed;
	const double said = Bench::readToTheEnd(output, start, printed);
	::close(output);
	int status = 0;
	::waitpid(child, &status, 0);
	rows = std::atoll(printed.c_str());
	return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : -1;
}

// Runs the body with the run's X server ($DISPLAY) and a content tree of that many containers in
// a scratch root; skipped without a server.
template<class Body>
void overATreeOnTheDisplay(benchmark::State& state, int total, int perLibrary, const Body& body)
{
	const char* name = std::getenv("DISPLAY");
	Display* display = name && *name ? XOpenDisplay(name) : nullptr;
	if(!display)
	{
		state.SkipWithError("skipped: no X server ($DISPLAY) to show the windows on");
		return;
	}
	XErrorHandler previous = XSetErrorHandler(ignoreXError);
	{
		Fixtures::ScratchRoot root;
		if(writeContentTree(state, total, perLibrary))
			body(display);
	}
	XSetErrorHandler(previous);
	XCloseDisplay(display);
}

void BM_WindowFirstPaintedListAgainstPlainGtk(benchmark::State& state)
{
	const int total = int(state.range(0));
	overATreeOnTheDisplay(state, total, int(state.range(1)), [&](Display* display) {
		double program = 0, plain = 0;
		int64 rows = 0;
		for(auto _ : state)
		{
			const double line = programToFirstLine(display);
			const double plainRows = plainToFirstRows(rows);
			if(line < 0 || plainRows < 0)
			{
				state.SkipWithError(line < 0 ? "the program's window showed no list line" : "the plain GTK program failed");
				break;
			}
			program += line;
			plain += plainRows;
			state.SetIterationTime(line);
		}
		if(state.error_occurred())
			return;
		if(rows != total)
			state.SkipWithError("the plain GTK program did not read every container");
		const double runs = double(state.iterations());
		state.counters["vs_plain_gtk"] = plain > 0 ? program / plain : 0;
		state.counters["window_ms"] = program * 1000.0 / runs;
		state.counters["plain_gtk_ms"] = plain * 1000.0 / runs;
	});
}

// The plain program with its window kept up once it has painted its rows; -1 when it failed.
pid_t plainIdleWindow()
{
	int output = -1;
	const pid_t child = startPlainProgram(true, output);
	if(child < 0)
		return -1;
	std::string printed;
	char c = 0;
	while(printed.find('\n') == std::string::npos && ::read(output, &c, 1) == 1)
		printed.push_back(c);
	::close(output);
	if(printed.find('\n') == std::string::npos)
	{
		endChild(child);
		return -1;
	}
	return child;
}

// How often the process has been woken so far: the voluntary context switches of its threads
// (a thread that sleeps until something happens makes none).
int64 wakeUpsOf(pid_t pid)
{
	const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
	int64 total = 0;
	std::error_code error;
	for(const auto& task : std::filesystem::directory_iterator(tasks, error))
	{
		std::ifstream status(task.path() / "status");
		for(std::string line; std::getline(status, line);)
			if(line.rfind("voluntary_ctxt_switches:", 0) == 0)
				total += std::atoll(line.c_str() + std::strlen("voluntary_ctxt_switches:"));
	}
	return total;
}

// Wake-ups a second of a window left alone: the pointer off it, the scan long over.
double idleWakeUps(Display* display, pid_t child)
{
	const Window root = DefaultRootWindow(display);
	XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, DefaultScreen(display)) - 1,
	             DisplayHeight(display, DefaultScreen(display)) - 1);
	XSync(display, False);
	std::this_thread::sleep_for(std::chrono::milliseconds(Bench::smokeSize(3000, 1000)));
	const double seconds = double(Bench::smokeSize(5, 1));
	const int64 before = wakeUpsOf(child);
	std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
	const int64 after = wakeUpsOf(child);
	return double(after - before) / seconds;
}

// An idle window sleeps: Shelfwright's window over 100 libraries, once its first line is on the
// screen, the pointer moved off it and the scan over, is woken no more often than a plain GTK
// window showing the same containers. "wakeups_per_s" counts the program's (window and threads),
// "plain_wakeups_per_s" the plain window's, and "vs_plain_gtk" is (program's + 1) over (plain's + 1)
// (goal: at most 2; a window ticking 60 times a second gives about 60).
void BM_IdleWindowWakeUpsAgainstPlainGtk(benchmark::State& state)
{
	overATreeOnTheDisplay(state, Bench::smokeSize(2000, 200), kContainersPerLibrary, [&](Display* display) {
		double program = 0, plain = 0;
		for(auto _ : state)
		{
			pid_t window = -1;
			const bool shown = programToFirstLine(display, &window) >= 0;
			const double ours = shown ? idleWakeUps(display, window) : -1;
			if(shown)
				endChild(window);
			const pid_t plainWindow = shown ? plainIdleWindow() : -1;
			const double theirs = plainWindow > 0 ? idleWakeUps(display, plainWindow) : -1;
			if(plainWindow > 0)
				endChild(plainWindow);
			if(ours < 0 || theirs < 0)
			{
				state.SkipWithError(ours < 0 ? "the program's window showed no list line" : "the plain GTK program failed");
				break;
			}
			program += ours;
			plain += theirs;
		}
		if(state.error_occurred())
			return;
		const double runs = double(state.iterations());
		state.counters["wakeups_per_s"] = program / runs;
		state.counters["plain_wakeups_per_s"] = plain / runs;
		state.counters["vs_plain_gtk"] = (program / runs + 1) / (plain / runs + 1);
	});
}

} // namespace

BENCHMARK(BM_IdleWindowWakeUpsAgainstPlainGtk)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_WindowFirstPaintedListAgainstPlainGtk)
    ->Args({Bench::smokeSize(2000, 200), kContainersPerLibrary})
    ->Args({Bench::smokeSize(2000, 200), 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(5, 1));
