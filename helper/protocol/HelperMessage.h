#pragma once
// One request or reply of the helper protocol and its encoding inside a frame's payload.
//
// A payload starts with the method's number; the arguments (requests) or reply values
// (replies) follow in the method's order: C strings as their bytes and one NUL, int32 and
// int64 as little-endian two's complement, BOOL as one byte 0 or 1. A payload that holds
// anything else, or bytes behind the last value, does not decode.

#include "helper/protocol/HelperProtocol.h"

#include <string>

namespace Quillmark {

struct HelperRequest
{
	HelperMethod method = HelperMethod::getVersion;
	std::string path;       // createLink target, createFolder, deleteRodaridFile, move source
	std::string secondPath; // createLink link path, move destination
	std::string text;       // writeInstallTimesFile
	int64_t moveId = 0;     // getMoveResult
	bool doCopy = false;    // moveRodaridFile, moveRodaridFileWithResult

	// Returns false when a string holds a NUL, which a C string cannot carry.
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

	void encode(std::string& payload) const;
	static bool decode(const std::string& payload, HelperReply& reply);
};

} // namespace Quillmark
