// The user-data skeleton's word files and the notice of the default lexicon.
// The bytes come from the same header the windows use when they have to
// create a missing file, so a first run and a later re-creation agree.
#include "artgen.h"
#include "lexicon/defaultfiles.h"

static void write_lexicon_files(ArtSink &sink)
{
    sink.save_skeleton_text(default_user_word_file(), QStringLiteral("data/user_word.txt"));
    sink.save_skeleton_text(default_quick_table_file(), QStringLiteral("data/quick_table.txt"));
    sink.save_skeleton_text(
        QByteArrayLiteral("The lexicon \"default\"\n"
                          "\n"
                          "corelex.mb is the Wubi 86 table of Debian's rime-data-wubi\n"
                          "(wubi86.dict.yaml; derived from ibus-table by Yu Yuwei, based on Wang\n"
                          "Yongmin's public-domain work), licensed under the LGPL-3.0.\n"
                          "\n"
                          "attach.mb is the pinyin table of Debian's rime-data-pinyin-simp\n"
                          "(Android PinyinIME via rime-pinyin-simp), licensed under the\n"
                          "Apache-2.0, with readings added from Unihan 15.0.0 (Unicode data,\n"
                          "modified: extracted and merged; Unicode License).\n"
                          "\n"
                          "The licence texts ship with the program's source, in data/licenses/.\n"),
        QStringLiteral("data/mb/default/NOTICE.txt"));
}

static ArtRegistrar registrar("lexicon", write_lexicon_files);
