// Runs a fuzz target over every file of the folders (or files) named on the command line,
// so that the seed corpus is exercised by plain test builds without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int runFile(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	if(!in)
	{
		std::fprintf(stderr, "cannot read %s\n", path.c_str());
		return 1;
	}
	std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
	return 0;
}

int main(int argc, char** argv)
{
	int failures = 0;
	int count = 0;
	for(int i = 1; i < argc; i++)
	{
		std::filesystem::path root(argv[i]);
		std::error_code ec;
		if(std::filesystem::is_directory(root, ec))
		{
			for(const auto& entry : std::filesystem::recursive_directory_iterator(root, ec))
				if(entry.is_regular_file())
				{
					failures += runFile(entry.path());
					count++;
				}
		}
		else
		{
			failures += runFile(root);
			count++;
		}
	}
	std::printf("%d inputs replayed\n", count);
	return (failures || count == 0) ? 1 : 0;
}
