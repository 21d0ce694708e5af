/*
 * Serves "stmp" URLs with a TCP stream: a start-up procedure registers the scheme and its creator,
 * open connects the stream made by the constructor, and close shuts the connection while the
 * handler keeps the stream until its destructor.
 */
#include "net/NUrlMsgHandler.h"

#include "base/OneTimeProcedure.h"
#include "net/NStream.h"

namespace Quillmark {

namespace {

bool registerMessageScheme()
{
	FUrl::registerProtocol(u"stmp", int16(NUrlMsgHandler::kDefaultPort), NUrlMsgHandler::create);
	return true;
}

OneTimeProcedure gNUrlMsgHandlerStartUp(registerMessageScheme, "NUrlMsgHandler", 50);

} // namespace

NUrlMsgHandler::NUrlMsgHandler(FUrl* url) : FUrlHandler(url)
{
	stream = new NStream;
}

NUrlMsgHandler::~NUrlMsgHandler()
{
	stream->release();
}

NStream* NUrlMsgHandler::getNetStream() const
{
	// Valid because the constructor stores an NStream here.
	return static_cast<NStream*>(stream);
}

bool NUrlMsgHandler::open()
{
	if(!url)
		return false;
	uint16 port = url->getPort();
	if(port == 0)
	{
		if(url->lookupDefaultPort())
			url->updatePath();
		// When the look-up gives no port either, kDefaultPort steps in, so connect gets a port
		// other than 0.
		port = url->getPort() ? url->getPort() : kDefaultPort;
	}
	String host(url->getHost());
	host.toMultiByte(kCP_UTF8);
	return getNetStream()->connect(host.text8(), port, NStream::kTcp);
}

bool NUrlMsgHandler::close()
{
	getNetStream()->close();
	return true;
}

} // namespace Quillmark
