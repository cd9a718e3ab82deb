/*
 * Both fillers split the list first and return the split's count even for a null box, so a caller
 * can count items without a box.
 */
#include "ComboFill.h"

#include "Global.h"

#include <QComboBox>

int FillComboFromList(QComboBox* pCombo, const QString& strList)
{
    QStringList items;
    const int nCount = SplitComboList(strList, &items);
    if (pCombo)
    {
        pCombo->clear();
        pCombo->addItems(items);
    }
    return nCount;
}

int FillBorderCombo(QComboBox* pCombo, const QString& strList)
{
    QStringList items;
    const int nCount = SplitBorderList(strList, &items);
    if (pCombo)
    {
        pCombo->clear();
        pCombo->addItems(items);
    }
    return nCount;
}
