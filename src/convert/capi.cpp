// The C interface of the library: thin wrappers that keep the failure reason
// per thread, since the C calls can only say yes or no.
#include "convert/codetable.h"
#include "convert/tarnelconversiontool.h"

#include <string>

namespace {
thread_local std::string t_lastError;

int finish(const tarnel::convert::ConvertResult &r, int *count)
{
    t_lastError = r.ok ? std::string() : r.error;
    if (count)
        *count = r.ok ? int(r.entries) : 0;
    return r.ok ? 1 : 0;
}
} // namespace

extern "C" {

int txt2mb(const char *txtPath, const char *mbPath, int *count)
{
    return finish(tarnel::convert::text_to_table(txtPath, mbPath), count);
}

int mb2txt(const char *txtPath, const char *mbPath, int *count)
{
    return finish(tarnel::convert::table_to_text(mbPath, txtPath), count);
}

const char *tarnel_conversion_last_error(void)
{
    return t_lastError.c_str();
}
}
