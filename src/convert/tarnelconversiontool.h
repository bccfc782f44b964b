/* The code-table conversion library, libtarnelConversionTool.so.1.
 *
 * Converts a code table between its text form and its binary form (".mb").
 * Both functions take the text-file path first and the binary-file path
 * second, whatever the direction, as NUL-terminated UTF-8 paths. They block
 * until done, are safe to call from any thread (no shared state), and return
 * non-zero on success, 0 on failure: a file that cannot be opened or read, a
 * text table that is not well formed, a binary file that is truncated,
 * corrupted or not a table. On failure the destination is left exactly as it
 * was: the output is written to a temporary file beside it and renamed into
 * place only once complete.
 *
 * *count (when count is not NULL) receives the number of entries converted,
 * one per code/candidate pair (a line "a 工 其" is two entries), or 0 on
 * failure.
 *
 * The text form and the binary layout are described in FORMAT.md beside this
 * header. */
#ifndef TARNEL_CONVERSION_TOOL_H
#define TARNEL_CONVERSION_TOOL_H

#if defined(__GNUC__)
#define TARNEL_CONVERT_API __attribute__((visibility("default")))
#else
#define TARNEL_CONVERT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the text table at txtPath and writes the binary table to mbPath. */
TARNEL_CONVERT_API int txt2mb(const char *txtPath, const char *mbPath, int *count);

/* Reads the binary table at mbPath and writes its text form to txtPath. */
TARNEL_CONVERT_API int mb2txt(const char *txtPath, const char *mbPath, int *count);

/* Why the last call of txt2mb or mb2txt on this thread failed, in English
 * (for a log); an empty string after a success. Valid until the next call on
 * the same thread. */
TARNEL_CONVERT_API const char *tarnel_conversion_last_error(void);

#ifdef __cplusplus
}
#endif

#endif /* TARNEL_CONVERSION_TOOL_H */
