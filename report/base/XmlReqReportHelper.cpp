// Command-parameter fields of option summaries (see XmlReqReportHelper.h).
#include "XmlReqReportHelper.h"

void XmlReqReportHelper::visit(MsgFieldContext& context) {
    const FieldDef& field = context.getField();
    // A field that is not primitive, or lacks a name or description, leaves here before its
    // annotation is read and is not enabled.
    if (!XMLDecoder::isPrimitive(field.dataType) || field.name.empty() || !field.description) return;
    CNMessageBase annotation(27, 25);
    if (!context.getAnnotation(annotation)) return;
    if (annotation.has("flag") && annotation.getInt64("flag") != 0) context.EnableField();
}
