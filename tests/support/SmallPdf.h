// Small PDF documents written byte by byte, for the checks of what the PDF
// converter hands back: the objects given (numbered from 1), a
// cross-reference table with their offsets and the trailer given.
//
//   smallPdf(onePageObjects(), "<< /Size 7 /Info 1 0 R /Root 2 0 R >>")
//
// A damaged document is the whole one with a part replaced or left out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace smallpdf {

// Bits of a deflate stream, first bit lowest.
class DeflateBits {
public:
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bit((value >> i) & 1);
    }
    // A Huffman code goes out from its highest bit.
    void code(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) bit((value >> i) & 1);
    }
    void zeros(unsigned long long count) {
        while (count && m_used) bit(0), --count;
        m_out.append(static_cast<size_t>(count / 8), '\0');
        for (count %= 8; count; --count) bit(0);
    }
    // The stream in the zlib format: header, the bits, the checksum.
    std::string zlib(uint32_t adler) {
        while (m_used) bit(0);
        for (int shift = 24; shift >= 0; shift -= 8) m_out += static_cast<char>((adler >> shift) & 0xFF);
        return "\x78\x01" + m_out;
    }

private:
    void bit(uint32_t b) {
        m_byte |= static_cast<unsigned char>(b << m_used);
        if (++m_used == 8) m_out += static_cast<char>(m_byte), m_byte = 0, m_used = 0;
    }
    std::string m_out;
    unsigned char m_byte = 0;
    int m_used = 0;
};

inline uint32_t adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) a = (a + c) % 65521, b = (b + a) % 65521;
    return b << 16 | a;
}

// bytes deflated with the fixed codes, a run of one byte as copies of 258
// at distance 1.
inline std::string deflateRuns(const std::string& bytes) {
    DeflateBits out;
    out.bits(1, 1);  // the last block
    out.bits(1, 2);  // fixed codes
    auto literal = [&](unsigned char c) {
        if (c < 144)
            out.code(0x30 + c, 8);
        else
            out.code(0x190 + (c - 144), 9);
    };
    for (size_t i = 0; i < bytes.size();) {
        literal(static_cast<unsigned char>(bytes[i]));
        size_t run = 0;
        while (i + 1 + run < bytes.size() && bytes[i + 1 + run] == bytes[i]) ++run;
        for (size_t k = 0; k + 258 <= run; k += 258) {
            out.code(0xC5, 8);  // length 258
            out.code(0, 5);     // distance 1
        }
        for (size_t k = run - run % 258; k < run; ++k) literal(static_cast<unsigned char>(bytes[i]));
        i += 1 + run;
    }
    out.code(0, 7);  // end of block
    return out.zlib(adler32(bytes));
}

// A stream of about `decoded` zero bytes compressed twice over with
// deflate (/Filter [/FlateDecode /FlateDecode]), some 80 KB for 8 GB: the
// inner stream is one block whose codes make a copy of 258 bytes three zero
// bits, so its body is zero bytes, which the outer stream compresses again.
inline std::string doubleDeflatedZeros(unsigned long long decoded) {
    const unsigned long long copies = decoded / 258;
    DeflateBits inner;
    inner.bits(1, 1);   // the last block
    inner.bits(2, 2);   // its own codes
    inner.bits(29, 5);  // 286 length and literal codes
    inner.bits(3, 5);   // 4 distance codes
    inner.bits(14, 4);  // 18 lengths of the code-length codes
    // In their order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1: 18 has 1
    // bit, 1 and 2 have 2.
    for (int length : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2}) inner.bits(length, 3);
    // Code-length codes: 18 "0", 1 "10", 2 "11".  Lengths: literal 0 two
    // bits, 255 unused, end of block two bits, 28 unused, length 258 one
    // bit; distances 1 to 4 two bits each.
    inner.code(3, 2);
    inner.code(0, 1), inner.bits(127, 7);  // 138 zeros
    inner.code(0, 1), inner.bits(106, 7);  // 117 zeros
    inner.code(3, 2);
    inner.code(0, 1), inner.bits(17, 7);  // 28 zeros
    inner.code(2, 2);
    for (int d = 0; d < 4; ++d) inner.code(3, 2);
    // Literal 0 "10", then each copy "0" "00", then the end "11".
    inner.code(2, 2);
    inner.zeros(copies * 3);
    inner.code(3, 2);
    const unsigned long long total = 1 + copies * 258;
    const std::string innerStream = inner.zlib(static_cast<uint32_t>(total % 65521) << 16 | 1);
    return deflateRuns(innerStream);
}

}  // namespace smallpdf

// "%PDF-1.4", each object as "<n> 0 obj\n<text>\nendobj\n", the table of
// their offsets, then "trailer\n<trailer>\n" (left out when trailer is
// empty), "startxref", the table's offset and "%%EOF".
inline std::string smallPdf(const std::vector<std::string>& objects, const std::string& trailer) {
    std::string body = "%PDF-1.4\n";
    std::vector<size_t> at;
    for (size_t i = 0; i < objects.size(); ++i) {
        at.push_back(body.size());
        body += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = body.size();
    body += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    char entry[32];
    for (size_t a : at) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", a);
        body += entry;
    }
    if (!trailer.empty()) body += "trailer\n" + trailer + "\n";
    body += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return body;
}

// The objects given (numbered from 1) and, as object n + 1, a
// cross-reference stream in place of the table: its dictionary holds
// /Type /XRef, /Size, /W [1 4 2], the trailer's entries given ("/Root 2 0 R")
// and `filter` ("" or "/Filter ..." and "/DecodeParms ..."), its data
// `data`; "startxref" names it.  With data empty, the stream's own entries
// go in, not compressed (a whole document).
//
//   smallPdfXrefStream(onePageObjects(), "/Root 2 0 R", "/Filter [/FlateDecode /FlateDecode]",
//                      smallpdf::doubleDeflatedZeros(2ULL << 30))   // decodes to 2 GB
inline std::string smallPdfXrefStream(const std::vector<std::string>& objects, const std::string& trailerEntries,
                                      const std::string& filter = "", std::string data = "") {
    std::string body = "%PDF-1.5\n";
    std::vector<size_t> at;
    for (size_t i = 0; i < objects.size(); ++i) {
        at.push_back(body.size());
        body += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = body.size();
    at.push_back(xref);
    if (data.empty()) {
        auto entry = [&](int type, size_t field2, int field3) {
            data += static_cast<char>(type);
            for (int shift = 24; shift >= 0; shift -= 8) data += static_cast<char>((field2 >> shift) & 0xFF);
            data += static_cast<char>((field3 >> 8) & 0xFF);
            data += static_cast<char>(field3 & 0xFF);
        };
        entry(0, 0, 65535);
        for (size_t a : at) entry(1, a, 0);
    }
    body += std::to_string(objects.size() + 1) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(objects.size() + 2) +
            " /W [1 4 2] " + trailerEntries + (filter.empty() ? "" : " " + filter) + " /Length " +
            std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
    body += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return body;
}

// One page that shows a line of text: 1 an information dictionary with an
// empty title (as the converter writes it), 2 the catalogue, 3 the page
// tree, 4 the page, 5 its content stream (not compressed), 6 its font.
inline std::vector<std::string> onePageObjects() {
    const std::string content = "BT /F1 12 Tf 20 100 Td (Growth) Tj ET";
    return {"<< /Title () /Creator (wk) >>",
            "<< /Type /Catalog /Pages 3 0 R >>",
            "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 200] /Contents 5 0 R /Resources << /Font << /F1 6 0 R "
            ">> >> >>",
            "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
}
