#include "state/DocumentReading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace DocumentReading
{
    namespace
    {
        // Same value as juce::AudioProcessor's copyXmlToBinary header.
        constexpr juce::uint32 hostBlobMagicNumber = 0x21324356;

        // JUCE's UTF-8 checks look at a few bytes after a multi-byte lead byte; zeros stop them.
        constexpr size_t decodingPadding = 8;

        /** The ASCII characters JUCE's parser takes into element and attribute names (the settings file's older
            root tag starts with a digit). Other characters end a name; non-ASCII ones are refused outright, as
            JUCE decides about them by the C library's locale. */
        bool isNameCharacter (char c)
        {
            return std::isalnum (static_cast<unsigned char> (c)) != 0 || c == '_' || c == '-' || c == ':' || c == '.';
        }

        bool isWhiteSpace (char c)
        {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n';
        }

        /** A single pass over a document's bytes that checks its outline (tags, quotes, comments, declarations)
            without building anything. It works on bytes with an explicit end, so no input can make it read past
            the text; every character it looks for is ASCII, which never occurs inside a UTF-8 sequence. */
        class DocumentScanner
        {
        public:
            DocumentScanner (const char* text, size_t numBytes) : p (text), end (text + numBytes) {}

            bool scan()
            {
                for (;;)
                {
                    skipWhiteSpace();

                    if (p == end)
                        return rootClosed && openElements.empty();

                    if (*p != '<')
                    {
                        // Text is only allowed inside the root element.
                        if (openElements.empty())
                            return false;

                        if (*p == '&')
                        {
                            if (! skipEntity())
                                return false;
                        }
                        else
                        {
                            ++p;
                        }

                        continue;
                    }

                    if (! scanMarkup())
                        return false;
                }
            }

        private:
            const char* p;
            const char* const end;
            std::vector<std::string> openElements;
            bool rootOpened = false;
            bool rootClosed = false;
            int elementCount = 0;


            void skipWhiteSpace()
            {
                while (p != end && isWhiteSpace (*p))
                    ++p;
            }

            bool startsWith (const char* literal) const
            {
                const auto length = std::strlen (literal);
                return static_cast<size_t> (end - p) >= length && std::memcmp (p, literal, length) == 0;
            }

            /** Moves past the next occurrence of the terminator; false when the text ends first. */
            bool skipPast (const char* terminator)
            {
                for (; p != end; ++p)
                {
                    if (startsWith (terminator))
                    {
                        p += std::strlen (terminator);
                        return true;
                    }
                }

                return false;
            }

            /** Moves past a character reference such as "&amp;", "&#38;" or "&#x26;". JUCE takes everything up
                to the next ';' as the reference, whatever it holds (a quote or a '<' too), and writes numbers of
                any size into its strings; only short, well-formed references below 0x110000 keep its reading of
                the document the same as this scan's, and its strings well-formed. */
            bool skipEntity()
            {
                ++p;

                if (p != end && *p == '#')
                {
                    ++p;
                    const bool hexadecimal = p != end && (*p == 'x' || *p == 'X');

                    if (hexadecimal)
                        ++p;

                    juce::int64 value = 0;
                    int digits = 0;

                    for (; p != end && *p != ';'; ++p)
                    {
                        const auto digit = hexadecimal ? juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (*p))
                                                       : (std::isdigit (static_cast<unsigned char> (*p)) != 0 ? *p - '0' : -1);

                        if (digit < 0 || ++digits > 7)
                            return false;

                        value = value * (hexadecimal ? 16 : 10) + digit;
                    }

                    if (p == end || digits == 0 || value > 0x10ffff)
                        return false;

                    ++p;
                    return true;
                }

                int nameLength = 0;

                for (; p != end && *p != ';'; ++p)
                    if (std::isalnum (static_cast<unsigned char> (*p)) == 0 || ++nameLength > 16)
                        return false;

                if (p == end || nameLength == 0)
                    return false;

                ++p;
                return true;
            }

            bool skipQuotedValue (char quote)
            {
                for (++p; p != end; )
                {
                    if (*p == quote)
                    {
                        ++p;
                        return true;
                    }

                    if (*p == '&')
                    {
                        if (! skipEntity())
                            return false;
                    }
                    else
                    {
                        ++p;
                    }
                }

                return false;
            }

            std::string readName()
            {
                const auto* start = p;

                while (p != end && isNameCharacter (*p))
                    ++p;

                return std::string (start, p);
            }

            /** After a name: white space, '=', '/' or '>' as JUCE expects; anything else (a quote, a '<', a
                non-ASCII byte) would make JUCE read the tag differently from this scan. */
            bool isAtNameEnd() const
            {
                return p != end && (isWhiteSpace (*p) || *p == '=' || *p == '/' || *p == '>');
            }

            bool scanMarkup()
            {
                // Declarations and comments end where JUCE's parser ends them: at the first terminator after the
                // opening. A processing instruction inside an element followed by text sends JUCE 7's parser into
                // an endless loop, so they are only allowed before the root.
                if (startsWith ("<?"))
                {
                    p += 2;
                    return ! rootOpened && skipPast ("?>");
                }

                if (startsWith ("<!--"))
                {
                    p += 4;
                    return skipPast ("-->");
                }

                // DOCTYPE (entity declarations) and CDATA never occur in our documents.
                if (startsWith ("<!"))
                    return false;

                if (startsWith ("</"))
                {
                    p += 2;
                    const auto name = readName();
                    skipWhiteSpace();

                    if (p == end || *p != '>' || openElements.empty() || openElements.back() != name)
                        return false;

                    ++p;
                    openElements.pop_back();
                    rootClosed = openElements.empty();
                    return true;
                }

                return scanStartTag();
            }

            /** A start tag exactly as JUCE reads one: a name, then attributes name="value" (or 'value') with
                optional white space around '=', then "/>" or ">". Anything else is refused: JUCE's reading of a
                malformed tag can end it somewhere else than this scan would. */
            bool scanStartTag()
            {
                ++p;

                if (rootClosed || ++elementCount > maximumElementCount)
                    return false;

                auto name = readName();

                if (name.empty() || ! isAtNameEnd())
                    return false;

                rootOpened = true;

                for (;;)
                {
                    skipWhiteSpace();

                    if (startsWith ("/>"))
                    {
                        p += 2;
                        rootClosed = openElements.empty();
                        return true;
                    }

                    if (startsWith (">"))
                    {
                        ++p;
                        openElements.push_back (std::move (name));
                        return true;
                    }

                    if (readName().empty() || ! isAtNameEnd())
                        return false;

                    skipWhiteSpace();

                    if (! startsWith ("="))
                        return false;

                    ++p;
                    skipWhiteSpace();

                    if (p == end || (*p != '"' && *p != '\'') || ! skipQuotedValue (*p))
                        return false;
                }
            }
        };

        /** UTF-8 text from raw bytes, up to the first zero byte (where JUCE's text ends), or nothing when those
            bytes are not valid UTF-8. JUCE copies malformed sequences into a String as they are, and its
            character iteration then steps over the string's end; no document of ours is malformed. */
        std::optional<juce::String> decodeUtf8 (const char* bytes, size_t numBytes)
        {
            juce::MemoryBlock padded (numBytes + decodingPadding, true);
            padded.copyFrom (bytes, 0, numBytes);
            const auto* start = static_cast<const char*> (padded.getData());
            const auto length = static_cast<int> (std::strlen (start));

            if (! juce::CharPointer_UTF8::isValidString (start, length))
                return std::nullopt;

            return juce::String::fromUTF8 (start, length);
        }

        /** A file's text as JUCE reads files: UTF-16 with a byte-order mark, else UTF-8 with or without one. */
        std::optional<juce::String> decodeFileText (const juce::MemoryBlock& content)
        {
            const auto* bytes = static_cast<const char*> (content.getData());
            const auto size = content.getSize();

            if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
                              || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
            {
                // JUCE builds the string one UTF-16 unit at a time, which always gives well-formed UTF-8.
                return juce::String::createStringFromData (bytes, static_cast<int> (size));
            }

            if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
                return decodeUtf8 (bytes + 3, size - 3);

            return decodeUtf8 (bytes, size);
        }
    }

    bool isSafeToParse (const juce::String& text)
    {
        const auto* bytes = text.toRawUTF8();
        const auto numBytes = std::strlen (bytes);

        if (numBytes > static_cast<size_t> (maximumDocumentBytes))
            return false;

        DocumentScanner scanner (bytes, numBytes);
        return scanner.scan();
    }

    std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
    {
        if (text.isEmpty() || ! isSafeToParse (text))
            return {};

        return juce::XmlDocument::parse (text);
    }

    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
    {
        if (! file.existsAsFile())
            return {};

        // Read through the one open handle until it reports the end, and judge only what it delivered. Another
        // instance may replace the file (write a temporary, rename it over this one) while we read: the handle
        // keeps the old contents whole. JUCE's own helpers (File::loadFileAsData, readIntoMemoryBlock) size
        // the read by whatever is at the path by then, which cuts a good document short mid-rename.
        juce::FileInputStream in (file);

        if (! in.openedOk())
            return {};

        juce::MemoryBlock content;
        char chunk[8192];

        for (;;)
        {
            const auto numRead = in.read (chunk, static_cast<int> (sizeof (chunk)));

            if (numRead <= 0)
                break;

            content.append (chunk, static_cast<size_t> (numRead));

            if (content.getSize() > static_cast<size_t> (maximumDocumentBytes))
                return {};
        }

        const auto text = decodeFileText (content);
        return text.has_value() ? parseText (*text) : nullptr;
    }

    std::unique_ptr<juce::XmlElement> parseHostBlob (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8)
            return {};

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != hostBlobMagicNumber)
            return {};

        const auto declaredLength = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));

        if (declaredLength <= 0)
            return {};

        const auto textLength = juce::jmin (sizeInBytes - 8, declaredLength);

        if (textLength > maximumDocumentBytes)
            return {};

        // JUCE reads the wrapper's text as UTF-8 that a zero byte ends.
        const auto text = decodeUtf8 (bytes + 8, static_cast<size_t> (textLength));
        return text.has_value() ? parseText (*text) : nullptr;
    }

    int parseLeadingInteger (const juce::String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        constexpr auto limit = static_cast<juce::int64> (std::numeric_limits<int>::max()) + 1;
        juce::int64 magnitude = 0;

        while (juce::CharacterFunctions::isDigit (*p))
        {
            magnitude = juce::jmin (limit, magnitude * 10 + (*p - '0'));
            ++p;
        }

        const auto value = negative ? -magnitude : magnitude;
        return static_cast<int> (juce::jlimit (static_cast<juce::int64> (std::numeric_limits<int>::min()),
                                               static_cast<juce::int64> (std::numeric_limits<int>::max()),
                                               value));
    }

    bool parseFiniteNumber (const juce::String& text, double& value)
    {
        const auto* p = text.toRawUTF8();

        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;

        const auto* number = p;

        // JUCE's getDoubleValue reads words such as "nan" or "inf" as numbers, and other words as 0.
        if (*p == '+' || *p == '-')
            ++p;

        const auto* mantissa = p;

        while (std::isdigit (static_cast<unsigned char> (*p)) != 0 || *p == '.')
            ++p;

        if (std::none_of (mantissa, p, [] (char c) { return std::isdigit (static_cast<unsigned char> (c)) != 0; }))
            return false;

        // JUCE accumulates the exponent in an int without a bound; a longer one than any double needs is refused
        // here so that it never overflows.
        if (*p == 'e' || *p == 'E')
        {
            ++p;

            if (*p == '+' || *p == '-')
                ++p;

            while (*p == '0')
                ++p;

            int exponentDigits = 0;

            while (std::isdigit (static_cast<unsigned char> (*p)) != 0)
            {
                ++p;

                if (++exponentDigits > 4)
                    return false;
            }
        }

        const double parsed = juce::String (juce::CharPointer_UTF8 (number), juce::CharPointer_UTF8 (p)).getDoubleValue();

        if (! std::isfinite (parsed))
            return false;

        value = parsed;
        return true;
    }

    bool readFiniteNumber (const juce::XmlElement& element, const juce::String& attributeName, double& value)
    {
        return element.hasAttribute (attributeName) && parseFiniteNumber (element.getStringAttribute (attributeName), value);
    }

    bool hasTagIgnoringCase (const juce::XmlElement& element, const juce::String& tag)
    {
        return element.getTagName().equalsIgnoreCase (tag);
    }
}
