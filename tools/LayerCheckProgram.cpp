// layer_check ROOT [DOCUMENT]: checks the includes of the tree at ROOT against the layer table
// of DOCUMENT (ROOT/docs/ARCHITECTURE.md by default). Prints every broken rule and every circle;
// answers 0 when the tree keeps the table, 1 when it breaks it, 2 when the table cannot be read.
#include "tools/LayerCheck.h"

#include <cstdio>

int main(int argc, char** argv)
{
	if(argc < 2 || argc > 3)
	{
		std::fprintf(stderr, "usage: layer_check ROOT [DOCUMENT]\n");
		return 2;
	}
	const std::filesystem::path root = argv[1];
	const std::filesystem::path document = argc > 2 ? std::filesystem::path(argv[2]) : root / "docs" / "ARCHITECTURE.md";
	Quillmark::Tools::LayerCheck check;
	const bool readable = check.readTable(document);
	if(readable)
		check.checkTree(root);
	for(const std::string& note : check.getNotes())
		std::printf("note: %s\n", note.c_str());
	for(const std::string& failure : check.getFailures())
		std::printf("%s\n", failure.c_str());
	if(!readable)
		return 2;
	std::printf("%s\n", check.passed() ? "the includes keep the layer table" : "the includes break the layer table");
	return check.passed() ? 0 : 1;
}
