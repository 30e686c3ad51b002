// HTML escaping of the platform: text that goes into an HTML body or a
// quoted attribute value (mail bodies, report pages).
#pragma once

#include <string>

namespace platform {
// The text with &, <, >, " and ' written as &amp; &lt; &gt; &quot; &#39;;
// every other byte (UTF-8 included) is kept as it is.
std::string htmlEscape(const std::string& text);
}
