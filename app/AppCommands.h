#pragma once
// The run settings of one run: what the command line (or the main window) asks the install
// flow and the library list to do. Made by the first option that needs it; the install flow
// adds the containers it registers, and the library list carries the moves out.

#include "base/FUnknown.h"
#include "core/URI.h"

#include <set>
#include <string>
#include <vector>

namespace Quillmark::WQD {

struct AppCommands
{
	enum TransferMode : int32
	{
		kRegisterInPlace = 0,
		kMove = 1,
		kCopy = 2
	};

	enum SubFolder : int32
	{
		kLibrarySubFolder = 1,
		kProductSubFolder = 2,
		kManufacturerSubFolder = 4
	};

	struct LibraryMoveById
	{
		FUID library;
		Core::URI destination;
		bool operator==(const LibraryMoveById&) const = default;
	};

	struct ContainerMove
	{
		FUID container;
		// Empty: the default content location.
		Core::URI destination;
		// Where the container was found (its file's bytes), for the words of a failure.
		std::string source;
		bool operator==(const ContainerMove&) const = default;
	};

	struct LibraryMoveByName
	{
		// "*" stands for every library.
		std::string library;
		Core::URI destination;
		bool operator==(const LibraryMoveByName&) const = default;
	};

	uint8 correctDefaultPath = 0;
	// Handed unchanged to the content collection.
	uint8 secondFlag = 1;
	uint8 autoClose = 0;
	uint8 unattended = 0;
	// Whether the install flow asks for the destination.
	uint8 ask = 1;
	uint8 useDefault = 0;
	uint8 useConfigured = 0;
	uint8 removeDuplicates = 0;
	uint8 updateOnly = 0;
	Core::URI destination;
	std::set<FUID> pendingContainers;
	std::vector<LibraryMoveById> libraryMovesById;
	std::vector<ContainerMove> containerMoves;
	std::vector<LibraryMoveByName> libraryMovesByName;
	int32 transferMode = kMove;
	Core::URI progressFile;
	std::vector<int32> subFolderScheme;
	// What the request's moves make true (content that its moves register is registered once
	// they have taken it there): said when they have ended, and only when all of them started.
	std::string messageWhenMoved;

	bool operator==(const AppCommands&) const = default;
};

} // namespace Quillmark::WQD
