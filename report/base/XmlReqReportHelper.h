// The walker handler of option summaries: enables exactly the primitive
// fields of a message that carry the command-parameter annotation
// (Annotation::CommandParam, 27/25) with a flag that is set and not 0.
//
//   XmlReqReportHelper helper;
//   message.serialize(xml);
//   XmlTraverse::traverse(xml, helper, true, false, nullptr);
//   ... render xml ...
#pragma once

#include "XmlTraverse.h"

class XmlReqReportHelper : public XmlTraverseHandler {
public:
    XmlReqReportHelper() = default;
    ~XmlReqReportHelper() = default;
    void visit(MsgFieldContext& context) override;
};
