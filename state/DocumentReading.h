#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/**
    Careful readers for the XML documents the plug-in takes in from outside: host state blobs, preset files and
    the settings file.

    Any of them can be damaged or hostile. JUCE's XmlDocument parses nested elements recursively, expands entities
    declared in a DOCTYPE (recursively, and from further files next to a parsed file), and JUCE's UTF-8 decoding
    reads one byte past a buffer that ends in the middle of a character. These readers put a bound on size and
    element count, refuse DOCTYPE declarations (none of our documents has one) and decode from a zero-padded copy,
    so that whatever arrives, parsing ends quickly and either yields an element or nothing.
*/
namespace DocumentReading
{
    /** Largest document text accepted; our documents are a few hundred bytes to a few kilobytes. */
    constexpr int maximumDocumentBytes = 1 << 20;

    /** Most element tags a document may contain; ours have one or two. This also bounds the nesting depth. */
    constexpr int maximumElementCount = 256;

    /** True when the text is small enough, declares no DOCTYPE, has few enough element tags, and is complete:
        every element closed, one root, nothing but white space after it. JUCE's parser on its own accepts a
        document that simply stops (a truncated file or blob) and returns what it read up to there; such a
        document must not replace the current state with defaults for the attributes it lost. */
    bool isSafeToParse (const juce::String& text);

    /** Parses a document text, or returns nothing when it is unsafe or not well-formed. */
    std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** Reads and parses a document file (UTF-8, or UTF-16 with a byte-order mark, as JUCE reads files). Returns
        nothing for a missing, oversized, unsafe or malformed file. */
    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

    /** Unwraps a host state blob in JUCE's copyXmlToBinary format (magic number, length, UTF-8 text) and parses
        it, accepting exactly what AudioProcessor::getXmlFromBinary accepts, without reading past the blob. */
    std::unique_ptr<juce::XmlElement> parseHostBlob (const void* data, int sizeInBytes);

    /** The leading integer of a text: optional white space, an optional sign, then digits; no digits give 0.
        Values beyond the int range saturate instead of wrapping. */
    int parseLeadingInteger (const juce::String& text);

    /** The leading number of a text (optional white space and sign, digits with a decimal point, an optional
        exponent), as JUCE's getDoubleValue reads it. Returns false, leaving value alone, when the text does not
        start with a number (nan, inf, words) or the number is not finite. */
    bool parseFiniteNumber (const juce::String& text, double& value);

    /** Reads an attribute as a finite number. Returns false, leaving value alone, when the attribute is missing or
        its text is not a number (nan, inf, words), so that such a text counts as missing. */
    bool readFiniteNumber (const juce::XmlElement& element, const juce::String& attributeName, double& value);

    /** True when the element's tag equals the given one, ignoring case. */
    bool hasTagIgnoringCase (const juce::XmlElement& element, const juce::String& tag);
}
