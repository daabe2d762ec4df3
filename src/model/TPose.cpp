/*
 * Builds the pose element in two halves, so a derived type can put its own elements between the
 * opening tag and the tva element. Copying keeps the owned VAT object and changes it in place.
 */
#include "model/TPose.h"

#include "model/EchapperXml.h"

void TPose::SetTva(const TTva &source)
{
    m_tva.Copier(source);
}

void TPose::CopierPose(const TPose &source)
{
    m_id = source.m_id;
    m_libelle = source.m_libelle;
    m_code_export = source.m_code_export;
    m_tva.Copier(source.m_tva);
}

QString TPose::GetXmlDebut() const
{
    return QStringLiteral("<pose") + AttributXml(QStringLiteral("id"), m_id) +
           AttributXml(QStringLiteral("libelle"), m_libelle) +
           AttributXml(QStringLiteral("code_export"), m_code_export) + QStringLiteral(">\n");
}

QString TPose::GetXmlFin() const
{
    return m_tva.GetXml() + QStringLiteral("</pose>\n");
}

QString TPose::GetXml() const
{
    return GetXmlDebut() + GetXmlFin();
}
