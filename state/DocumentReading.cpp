#include "state/DocumentReading.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace DocumentReading
{
    namespace
    {
        // Same value as juce::AudioProcessor's copyXmlToBinary header.
        constexpr juce::uint32 hostBlobMagicNumber = 0x21324356;

        // JUCE's UTF-8 decoder looks at the bytes after a multi-byte lead byte; zeros stop it.
        constexpr size_t decodingPadding = 8;

        /** As lenient as JUCE's parser: the settings file's older root tag starts with a digit. */
        bool isElementNameStart (juce::juce_wchar c)
        {
            return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == ':' || c == '-' || c == '.'
                   || c >= 0x80;
        }

        /** A single pass over a document's text that checks its outline (tags, quotes, comments, declarations)
            without building anything, so that it is safe on any input. */
        class DocumentScanner
        {
        public:
            explicit DocumentScanner (juce::String::CharPointerType text) : p (text) {}

            bool scan()
            {
                for (;;)
                {
                    skipWhiteSpace();

                    if (p.isEmpty())
                        return rootClosed && openElements.empty();

                    if (*p != '<')
                    {
                        // Text is only allowed inside the root element.
                        if (openElements.empty())
                            return false;

                        ++p;
                        continue;
                    }

                    if (! scanMarkup())
                        return false;
                }
            }

        private:
            juce::String::CharPointerType p;
            std::vector<juce::String> openElements;
            bool rootOpened = false;
            bool rootClosed = false;
            int elementCount = 0;

            void skipWhiteSpace() { p = p.findEndOfWhitespace(); }

            bool startsWith (const char* literal) const
            {
                auto q = p;

                for (auto* c = literal; *c != 0; ++c, ++q)
                    if (*q != static_cast<juce::juce_wchar> (*c))
                        return false;

                return true;
            }

            /** Moves past the next occurrence of the terminator; false when the text ends first. */
            bool skipPast (const char* terminator)
            {
                while (! p.isEmpty())
                {
                    if (startsWith (terminator))
                    {
                        p += static_cast<int> (std::strlen (terminator));
                        return true;
                    }

                    ++p;
                }

                return false;
            }

            juce::String readName()
            {
                auto start = p;

                while (! p.isEmpty() && ! juce::CharacterFunctions::isWhitespace (*p) && *p != '/' && *p != '>')
                    ++p;

                return juce::String (start, p);
            }

            bool scanMarkup()
            {
                if (startsWith ("<?"))
                    return ! rootOpened && skipPast ("?>");

                if (startsWith ("<!--"))
                    return skipPast ("-->");

                // DOCTYPE (entity declarations) and CDATA never occur in our documents.
                if (startsWith ("<!"))
                    return false;

                if (startsWith ("</"))
                {
                    p += 2;
                    const auto name = readName();
                    skipWhiteSpace();

                    if (*p != '>' || openElements.empty() || openElements.back() != name)
                        return false;

                    ++p;
                    openElements.pop_back();
                    rootClosed = openElements.empty();
                    return true;
                }

                ++p;

                if (rootClosed || ! isElementNameStart (*p) || ++elementCount > maximumElementCount)
                    return false;

                rootOpened = true;
                const auto name = readName();

                for (;;)
                {
                    const auto c = *p;

                    if (c == 0)
                        return false;

                    if (c == '"' || c == '\'')
                    {
                        ++p;

                        while (! p.isEmpty() && *p != c)
                            ++p;

                        if (p.isEmpty())
                            return false;

                        ++p;
                        continue;
                    }

                    if (c == '/' && p[1] == '>')
                    {
                        p += 2;
                        rootClosed = openElements.empty();
                        return true;
                    }

                    if (c == '>')
                    {
                        ++p;
                        openElements.push_back (name);
                        return true;
                    }

                    ++p;
                }
            }
        };

        juce::String decodeText (const void* bytes, size_t numBytes)
        {
            juce::MemoryBlock padded (numBytes + decodingPadding, true);
            padded.copyFrom (bytes, 0, numBytes);
            return juce::String::createStringFromData (padded.getData(), static_cast<int> (numBytes));
        }
    }

    bool isSafeToParse (const juce::String& text)
    {
        if (text.getNumBytesAsUTF8() > static_cast<size_t> (maximumDocumentBytes))
            return false;

        DocumentScanner scanner (text.getCharPointer());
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
        if (! file.existsAsFile() || file.getSize() > maximumDocumentBytes)
            return {};

        juce::MemoryBlock content;

        if (! file.loadFileAsData (content) || content.getSize() > static_cast<size_t> (maximumDocumentBytes))
            return {};

        return parseText (decodeText (content.getData(), content.getSize()));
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

        // JUCE decodes the wrapper's text as plain UTF-8 (a zero byte ends it).
        juce::MemoryBlock padded (static_cast<size_t> (textLength) + decodingPadding, true);
        padded.copyFrom (bytes + 8, 0, static_cast<size_t> (textLength));
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (padded.getData()), textLength);

        return parseText (text);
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

    bool readFiniteNumber (const juce::XmlElement& element, const juce::String& attributeName, double& value)
    {
        if (! element.hasAttribute (attributeName))
            return false;

        const auto text = element.getStringAttribute (attributeName).trim();
        auto p = text.getCharPointer();

        // JUCE's getDoubleValue reads words such as "nan" or "inf" as numbers, and other words as 0.
        if (*p == '+' || *p == '-')
            ++p;

        if (*p == '.')
            ++p;

        if (! juce::CharacterFunctions::isDigit (*p))
            return false;

        const double parsed = text.getDoubleValue();

        if (! std::isfinite (parsed))
            return false;

        value = parsed;
        return true;
    }

    bool hasTagIgnoringCase (const juce::XmlElement& element, const juce::String& tag)
    {
        return element.getTagName().equalsIgnoreCase (tag);
    }
}
