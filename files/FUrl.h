#pragma once
// A path that holds a URL split into protocol, host, port, file, user and password; its path
// part is kept in step so that every path operation works on the URL text. A process-wide
// registry maps protocols to default ports and to the handlers that open what a URL names.

#include "files/FPath.h"

namespace Quillmark {

class FStream;
class FUrl;

class FUrlHandler : public CmObject
{
public:
	SW_OBJECT_CLASS(FUrlHandler, CmObject)

	explicit FUrlHandler(FUrl* url = nullptr) : url(url) {}

	virtual bool open() = 0;
	virtual bool close() = 0;
	virtual void idle() {}
	virtual FStream* getStream() const { return stream; }
	virtual int64 getSize() const { return 0; }

	FUrl* getUrl() const { return url; }

protected:
	// Not owned.
	FUrl* url;
	FStream* stream = nullptr;
};

// Opens local files of "file" URLs for reading.
class FUrlFileHandler : public FUrlHandler
{
public:
	SW_OBJECT_CLASS(FUrlFileHandler, FUrlHandler)

	explicit FUrlFileHandler(FUrl* url = nullptr) : FUrlHandler(url) {}
	FUrlFileHandler(const FUrlFileHandler& other);
	~FUrlFileHandler() override;

	bool open() override;
	bool close() override;
	int64 getSize() const override { return size; }
	// The clone shares the stream, without a reference of its own.
	CmObject* clone() const override { return new FUrlFileHandler(*this); }

	static FUrlHandler* create(FUrl* url) { return new FUrlFileHandler(url); }

private:
	int64 size = 0;
	bool ownsStream = false;
};

// One protocol of the registry.
class UrlMetaHandler : public CmObject
{
public:
	SW_OBJECT_CLASS(UrlMetaHandler, CmObject)

	using Factory = FUrlHandler* (*)(FUrl* url);

	UrlMetaHandler(const char16* protocol, int16 defaultPort, Factory factory)
	: protocol(protocol ? protocol : u"")
	, defaultPort(defaultPort)
	, factory(factory)
	{
	}

	String protocol;
	int16 defaultPort;
	Factory factory;
};

class FUrl : public FPath
{
public:
	SW_OBJECT_CLASS(FUrl, FPath)
	SW_CLASS_RECORD

	FUrl(const char16* text = nullptr);
	FUrl(const char8* protocol, const char8* host, uint16 port, const char16* file, const char16* user,
	     const char16* password);
	// The port is the protocol's registered default.
	FUrl(const char8* protocol, const char8* host, const char16* file);
	FUrl(const FUrl& other);
	FUrl& operator=(const FUrl& other);
	~FUrl() override;

	bool isEqual(const CmObject* other) const override;
	using FPath::read;
	using FPath::write;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new FUrl(*this); }

	void setName(const char16* text) override;
	const String& getName() const override { return FPath::getName(); }
	void descend(const char16* text, uint16 type) override;
	bool ascend() override;
	bool isRoot() const override { return file.isEmpty(); }
	bool getPlatformPath(String& text) const override { return getText(text); }

	void parse(const char16* text);
	void updatePath();
	// The URL text; user and password never appear in it.
	bool getText(String& text) const;
	void setFile(const char16* text, bool escape);
	bool openHandler();
	bool lookupDefaultPort();

	const String& getProtocol() const { return protocol; }
	const String& getHost() const { return host; }
	uint16 getPort() const { return port; }
	const String& getFile() const { return file; }
	const String& getUser() const { return user; }
	const String& getPassword() const { return password; }
	FUrlHandler* getHandler() const { return handler; }

	static void registerProtocol(const char16* protocol, int16 defaultPort, UrlMetaHandler::Factory factory);
	// Removes every protocol, the built-in "file" one included.
	static void clearProtocols();
	static void encodeEscapes(String& text);
	static void decodeEscapes(String& text);

private:
	bool isFileUrl() const;
	void releaseHandler();
	static const UrlMetaHandler* findProtocol(const String& protocol);

	FUrlHandler* handler = nullptr;
	String protocol;
	String host;
	uint16 port = 0;
	String file;
	String user;
	String password;
};

} // namespace Quillmark
