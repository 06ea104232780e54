#include "Stage/ZTTextEditorWindow.h"

ZTTextEditorWindow::ZTTextEditorWindow(ZTGLObject* objectToEdit, QObject* owner, QWidget* parent)
    : QWidget(parent, Qt::Window), mOwner(owner), gObjectToEdit(objectToEdit)
{
}
