#include "helper/protocol/HelperMessage.h"

#include <cstring>
#include <type_traits>

namespace Quillmark {

namespace {

void putString(std::string& out, const std::string& value)
{
	out += value;
	out.push_back('\0');
}

void putBool(std::string& out, bool value)
{
	out.push_back(value ? 1 : 0);
}

template <typename T> void putInteger(std::string& out, T value)
{
	auto bits = static_cast<std::make_unsigned_t<T>>(value);
	for(size_t i = 0; i < sizeof(T); i++)
		out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

// Reads values from a payload and remembers the first failure.
class PayloadReader
{
public:
	explicit PayloadReader(const std::string& payload) : data(payload) {}

	bool method(HelperMethod& out)
	{
		uint8_t number = 0;
		if(!byte(number) || number >= kHelperMethodCount)
			return fail();
		out = static_cast<HelperMethod>(number);
		return true;
	}

	bool string(std::string& out)
	{
		if(!ok)
			return false;
		const void* end = std::memchr(data.data() + position, '\0', data.size() - position);
		if(!end)
			return fail();
		size_t length = static_cast<const char*>(end) - (data.data() + position);
		out.assign(data, position, length);
		position += length + 1;
		return true;
	}

	bool boolean(bool& out)
	{
		uint8_t value = 0;
		if(!byte(value) || value > 1)
			return fail();
		out = value == 1;
		return true;
	}

	template <typename T> bool integer(T& out)
	{
		if(!ok || data.size() - position < sizeof(T))
			return fail();
		std::make_unsigned_t<T> bits = 0;
		for(size_t i = 0; i < sizeof(T); i++)
			bits |= static_cast<std::make_unsigned_t<T>>(static_cast<uint8_t>(data[position + i])) << (8 * i);
		position += sizeof(T);
		out = static_cast<T>(bits);
		return true;
	}

	// Every byte of the payload must have been read.
	bool finished() const { return ok && position == data.size(); }

private:
	bool byte(uint8_t& out)
	{
		if(!ok || position >= data.size())
			return fail();
		out = static_cast<uint8_t>(data[position++]);
		return true;
	}

	bool fail()
	{
		ok = false;
		return false;
	}

	const std::string& data;
	size_t position = 0;
	bool ok = true;
};

bool holdsNul(const std::string& value)
{
	return value.find('\0') != std::string::npos;
}

// The methods a batch may carry.
bool isBatchMethod(HelperMethod method)
{
	return method == HelperMethod::createLink || method == HelperMethod::deleteRodaridFile ||
	       method == HelperMethod::moveRodaridFile;
}

bool isBatchCount(size_t count)
{
	return count >= 1 && count <= HelperProtocol::kMaxBatchItems;
}

bool encodeBatchItem(std::string& payload, const HelperBatchItem& item)
{
	if(!isBatchMethod(item.method) || holdsNul(item.path))
		return false;
	payload.push_back(static_cast<char>(item.method));
	putString(payload, item.path);
	if(item.method == HelperMethod::deleteRodaridFile)
		return true;
	if(holdsNul(item.secondPath))
		return false;
	putString(payload, item.secondPath);
	if(item.method == HelperMethod::moveRodaridFile)
		putBool(payload, item.doCopy);
	return true;
}

bool decodeBatchItem(PayloadReader& reader, HelperBatchItem& item)
{
	if(!reader.method(item.method) || !isBatchMethod(item.method) || !reader.string(item.path))
		return false;
	if(item.method == HelperMethod::deleteRodaridFile)
		return true;
	if(!reader.string(item.secondPath))
		return false;
	return item.method != HelperMethod::moveRodaridFile || reader.boolean(item.doCopy);
}

void encodeBatchResult(std::string& payload, const HelperBatchResult& result)
{
	payload.push_back(static_cast<char>(result.method));
	if(result.method == HelperMethod::moveRodaridFile)
	{
		putInteger(payload, result.moveId);
		putInteger(payload, result.value);
	}
	else
		putBool(payload, result.success);
}

bool decodeBatchResult(PayloadReader& reader, HelperBatchResult& result)
{
	if(!reader.method(result.method) || !isBatchMethod(result.method))
		return false;
	if(result.method == HelperMethod::moveRodaridFile)
		return reader.integer(result.moveId) && reader.integer(result.value);
	return reader.boolean(result.success);
}

} // namespace

bool HelperRequest::encode(std::string& payload) const
{
	payload.clear();
	payload.push_back(static_cast<char>(method));
	switch(method)
	{
	case HelperMethod::createLink:
		if(holdsNul(path) || holdsNul(secondPath))
			return false;
		putString(payload, path);
		putString(payload, secondPath);
		break;
	case HelperMethod::createFolder:
	case HelperMethod::deleteRodaridFile:
		if(holdsNul(path))
			return false;
		putString(payload, path);
		break;
	case HelperMethod::moveRodaridFile:
	case HelperMethod::moveRodaridFileWithResult:
		if(holdsNul(path) || holdsNul(secondPath))
			return false;
		putString(payload, path);
		putString(payload, secondPath);
		putBool(payload, doCopy);
		break;
	case HelperMethod::getMoveResult:
		putInteger(payload, moveId);
		break;
	case HelperMethod::writeInstallTimesFile:
		if(holdsNul(text))
			return false;
		putString(payload, text);
		break;
	case HelperMethod::performRodaridBatch:
		if(!isBatchCount(items.size()))
			return false;
		putInteger(payload, static_cast<uint16_t>(items.size()));
		for(const HelperBatchItem& item : items)
			if(!encodeBatchItem(payload, item))
				return false;
		break;
	case HelperMethod::getVersion:
	case HelperMethod::doQuit:
		break;
	}
	return true;
}

bool HelperRequest::decode(const std::string& payload, HelperRequest& request)
{
	request = HelperRequest();
	PayloadReader reader(payload);
	if(!reader.method(request.method))
		return false;
	switch(request.method)
	{
	case HelperMethod::createLink:
		reader.string(request.path) && reader.string(request.secondPath);
		break;
	case HelperMethod::createFolder:
	case HelperMethod::deleteRodaridFile:
		reader.string(request.path);
		break;
	case HelperMethod::moveRodaridFile:
	case HelperMethod::moveRodaridFileWithResult:
		reader.string(request.path) && reader.string(request.secondPath) && reader.boolean(request.doCopy);
		break;
	case HelperMethod::getMoveResult:
		reader.integer(request.moveId);
		break;
	case HelperMethod::writeInstallTimesFile:
		reader.string(request.text);
		break;
	case HelperMethod::performRodaridBatch:
	{
		uint16_t count = 0;
		if(!reader.integer(count) || !isBatchCount(count))
			return false;
		// Each item takes at least two bytes: a count the payload cannot hold reserves nothing.
		if(count <= payload.size() / 2)
			request.items.reserve(count);
		for(uint16_t i = 0; i < count; i++)
		{
			request.items.emplace_back();
			if(!decodeBatchItem(reader, request.items.back()))
				return false;
		}
		break;
	}
	case HelperMethod::getVersion:
	case HelperMethod::doQuit:
		break;
	}
	return reader.finished();
}

void HelperReply::encode(std::string& payload) const
{
	payload.clear();
	payload.push_back(static_cast<char>(method));
	switch(method)
	{
	case HelperMethod::createLink:
	case HelperMethod::createFolder:
	case HelperMethod::deleteRodaridFile:
	case HelperMethod::writeInstallTimesFile:
		putBool(payload, success);
		break;
	case HelperMethod::moveRodaridFile:
		putInteger(payload, moveId);
		break;
	case HelperMethod::moveRodaridFileWithResult:
		putInteger(payload, moveId);
		putInteger(payload, value);
		break;
	case HelperMethod::getMoveResult:
	case HelperMethod::doQuit:
		putInteger(payload, value);
		break;
	case HelperMethod::getVersion:
		putInteger(payload, value);
		putInteger(payload, minor);
		break;
	case HelperMethod::performRodaridBatch:
		putInteger(payload, static_cast<uint16_t>(results.size()));
		for(const HelperBatchResult& result : results)
			encodeBatchResult(payload, result);
		break;
	}
}

bool HelperReply::decode(const std::string& payload, HelperReply& reply)
{
	reply = HelperReply();
	PayloadReader reader(payload);
	if(!reader.method(reply.method))
		return false;
	switch(reply.method)
	{
	case HelperMethod::createLink:
	case HelperMethod::createFolder:
	case HelperMethod::deleteRodaridFile:
	case HelperMethod::writeInstallTimesFile:
		reader.boolean(reply.success);
		break;
	case HelperMethod::moveRodaridFile:
		reader.integer(reply.moveId);
		break;
	case HelperMethod::moveRodaridFileWithResult:
		reader.integer(reply.moveId) && reader.integer(reply.value);
		break;
	case HelperMethod::getMoveResult:
	case HelperMethod::doQuit:
		reader.integer(reply.value);
		break;
	case HelperMethod::getVersion:
		reader.integer(reply.value) && reader.integer(reply.minor);
		break;
	case HelperMethod::performRodaridBatch:
	{
		uint16_t count = 0;
		if(!reader.integer(count) || !isBatchCount(count))
			return false;
		if(count <= payload.size() / 2)
			reply.results.reserve(count);
		for(uint16_t i = 0; i < count; i++)
		{
			reply.results.emplace_back();
			if(!decodeBatchResult(reader, reply.results.back()))
				return false;
		}
		break;
	}
	}
	return reader.finished();
}

} // namespace Quillmark
