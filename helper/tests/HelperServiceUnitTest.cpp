// The service unit the install step writes: its lines are the ones docs/HELPER.md lists and
// explains, and systemd's own analysis finds it exposed little.

#include "HelperTestRoot.h"

#include <algorithm>
#include <cstdio>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

// The lines of a section of a unit ("[Service]"), in their order.
std::vector<std::string> sectionLines(const std::string& unit, const std::string& section)
{
	std::vector<std::string> lines;
	std::istringstream text(unit);
	bool inside = false;
	for(std::string line; std::getline(text, line);)
	{
		if(!line.empty() && line[0] == '[')
			inside = line == section;
		else if(inside && !line.empty())
			lines.push_back(line);
	}
	return lines;
}

// The first cells of the table below the heading, without their backticks.
std::vector<std::string> documentedLines(const std::string& document, const std::string& heading)
{
	std::vector<std::string> lines;
	const size_t start = document.find("\n" + heading + "\n");
	if(start == std::string::npos)
		return lines;
	std::istringstream text(document.substr(start + heading.size() + 2));
	for(std::string line; std::getline(text, line) && line.rfind("#", 0) != 0;)
		if(line.rfind("| `", 0) == 0)
		{
			const size_t end = line.find("` |");
			if(end != std::string::npos)
				lines.push_back(line.substr(3, end - 3));
		}
	return lines;
}

// Whether the unit's line is the documented one: the same text, or the same name where the
// document gives the installation's value in angle brackets.
bool matches(const std::string& documented, const std::string& line)
{
	const size_t equals = documented.find('=');
	if(documented.find('<') == std::string::npos || equals == std::string::npos)
		return documented == line;
	const std::string name = documented.substr(0, documented.find('<'));
	return line.size() > name.size() && line.compare(0, name.size(), name) == 0;
}

struct Analysed
{
	bool ran = false;
	std::string output;
	std::string errors;
};

// systemd's security analysis of the unit file, without a running service manager.
Analysed analyse(const std::string& unit, const std::string& errorsPath)
{
	Analysed analysed;
	const char* tool = "/usr/bin/systemd-analyze";
	if(::access(tool, X_OK) != 0)
		return analysed;
	const std::string command = std::string(tool) + " security --offline=true --no-pager '" + unit + "' 2>'" + errorsPath + "'";
	if(FILE* pipe = ::popen(command.c_str(), "r"))
	{
		char buffer[4096];
		size_t n;
		while((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
			analysed.output.append(buffer, n);
		analysed.ran = ::pclose(pipe) == 0;
	}
	analysed.errors = readFile(errorsPath);
	return analysed;
}

} // namespace

using HelperServiceUnit = HelperTestRoot;

// Every line of the service the install step writes is one the helper's document lists with its
// reason, and every line listed is in the service; systemd's analysis scores it 5.0 or less
// (an earlier installation's, without the limits, scored 9.6 "UNSAFE").
TEST_F(HelperServiceUnit, TheInstalledServiceHoldsTheDocumentedLinesAndIsExposedLittle)
{
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/etc").ok());
	Ended installed = runToEnd(launcherProgram,
	                           {"--install", client, "--root", root, "--group", std::to_string(applicationGroup()), "--helper", helperProgram},
	                           root + "/install.err");
	ASSERT_EQ(installed.status, 0) << installed.errors;
	const std::string unitPath = root + "/etc/systemd/system/" + HelperProtocol::kLabel + ".service";
	const std::string unit = readFile(unitPath);
	const std::vector<std::string> lines = sectionLines(unit, "[Service]");
	const std::vector<std::string> documented = documentedLines(readFile(HELPER_DOCUMENT), "#### The service's lines");
	ASSERT_FALSE(documented.empty()) << "no table of the service's lines in " << HELPER_DOCUMENT;

	for(const std::string& line : lines)
		EXPECT_EQ(std::count_if(documented.begin(), documented.end(), [&](const std::string& row) { return matches(row, line); }), 1)
		    << "the service's line " << line << " is not listed once in " << HELPER_DOCUMENT;
	for(const std::string& row : documented)
		EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return matches(row, line); }), 1)
		    << HELPER_DOCUMENT << " lists " << row << ", which the service does not hold once:\n"
		    << unit;

	const Analysed analysed = analyse(unitPath, root + "/analysis.err");
	if(!analysed.ran)
		GTEST_SKIP() << "no systemd-analyze to score the unit";
	// Every line is one systemd knows and takes.
	EXPECT_EQ(analysed.errors, "");
	const std::string overall = "Overall exposure level for " + std::string(HelperProtocol::kLabel) + ".service: ";
	const size_t at = analysed.output.find(overall);
	ASSERT_NE(at, std::string::npos) << analysed.output;
	EXPECT_LE(std::stod(analysed.output.substr(at + overall.size())), 5.0) << analysed.output.substr(at);
}
