#pragma once
// One request or reply of the helper protocol and its encoding inside a frame's payload.
//
// A payload starts with the method's number; the arguments (requests) or reply values
// (replies) follow in the method's order: C strings as their bytes and one NUL, int32 and
// int64 as little-endian two's complement, BOOL as one byte 0 or 1. A payload that holds
// anything else, or bytes behind the last value, does not decode.
//
// A batch (performRodaridBatch) holds its item count as a little-endian uint16 (1 to
// kMaxBatchItems), then each item as its method's number and that method's request values; its
// reply holds the count again, then each item's method number and that method's reply values.

#include "helper/protocol/HelperProtocol.h"

#include <string>
#include <vector>

namespace Quillmark {

// One call inside performRodaridBatch: createLink, deleteRodaridFile or moveRodaridFile with
// that method's values.
struct HelperBatchItem
{
	HelperMethod method = HelperMethod::moveRodaridFile;
	std::string path;
	std::string secondPath;
	bool doCopy = false;
};

// The answer to one batch item, as its own method answers it: success for createLink and
// deleteRodaridFile; for a move its id and its result as getMoveResult would answer it.
struct HelperBatchResult
{
	HelperMethod method = HelperMethod::moveRodaridFile;
	bool success = false;
	int64_t moveId = 0;
	int32_t value = 0;
};

struct HelperRequest
{
	HelperMethod method = HelperMethod::getVersion;
	std::string path;       // createLink target, createFolder, deleteRodaridFile, move source
	std::string secondPath; // createLink link path, move destination
	std::string text;       // writeInstallTimesFile
	int64_t moveId = 0;     // getMoveResult
	bool doCopy = false;    // moveRodaridFile, moveRodaridFileWithResult
	std::vector<HelperBatchItem> items; // performRodaridBatch

	// Returns false when a string holds a NUL, which a C string cannot carry, and for a batch
	// of no items, of more than kMaxBatchItems, or holding a method no batch carries.
	bool encode(std::string& payload) const;
	static bool decode(const std::string& payload, HelperRequest& request);
};

struct HelperReply
{
	HelperMethod method = HelperMethod::getVersion;
	bool success = false;   // createLink, createFolder, deleteRodaridFile, writeInstallTimesFile
	int64_t moveId = 0;     // moveRodaridFile, moveRodaridFileWithResult
	int32_t value = 0;      // getMoveResult and moveRodaridFileWithResult code, doQuit process id, getVersion major
	int32_t minor = 0;      // getVersion
	std::vector<HelperBatchResult> results; // performRodaridBatch, one per item in its order

	void encode(std::string& payload) const;
	static bool decode(const std::string& payload, HelperReply& reply);
};

} // namespace Quillmark
