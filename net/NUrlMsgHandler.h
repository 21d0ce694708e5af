#pragma once
// The handler of "stmp" URLs: a TCP stream to the URL's host and port, by which the messenger
// reaches a peer.

#include "files/FUrl.h"

namespace Quillmark {

class NStream;

class NUrlMsgHandler : public FUrlHandler
{
public:
	SW_OBJECT_CLASS(NUrlMsgHandler, FUrlHandler)

	static constexpr uint16 kDefaultPort = 6991;

	explicit NUrlMsgHandler(FUrl* url);
	~NUrlMsgHandler() override;
	NUrlMsgHandler(const NUrlMsgHandler&) = delete;
	NUrlMsgHandler& operator=(const NUrlMsgHandler&) = delete;
	CmObject* clone() const override { return nullptr; }

	// A URL without a port takes the default one.
	bool open() override;
	bool close() override;
	NStream* getNetStream() const;

	static FUrlHandler* create(FUrl* url) { return new NUrlMsgHandler(url); }
};

} // namespace Quillmark
