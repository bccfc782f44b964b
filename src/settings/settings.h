// Settings store (placeholder until the store lands).
#pragma once

#include <QObject>

class Settings : public QObject
{
    Q_OBJECT

public:
    static void init_const_data_member() {}
    static void load_all_setting_data_from_file() {}
};
