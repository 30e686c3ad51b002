// Small PDF documents written byte by byte, for the checks of what the PDF
// converter hands back: the objects given (numbered from 1), a
// cross-reference table with their offsets and the trailer given.
//
//   smallPdf(onePageObjects(), "<< /Size 7 /Info 1 0 R /Root 2 0 R >>")
//
// A damaged document is the whole one with a part replaced or left out.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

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
