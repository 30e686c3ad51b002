<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" doctype-system="about:legacy-compat"/>
<xsl:template match="/">
<html>
<head>
<title><xsl:value-of select="QZReportData/QZReportTitle"/></title>
<BASEFONT SIZE="2"/>
</head>
<body>
<h1><center>
<xsl:value-of select="QZReportData/QZReportTitle"/>
</center></h1>
<HR/>
<p>
<xsl:value-of select="QZReportData/QZReportTime"/><BR/>
<xsl:value-of select="QZReportData/QZReportVersion"/><BR/>
<xsl:value-of select="QZReportData/QZReportHSName"/><BR/>
<xsl:value-of select="QZReportData/QZReportHCID"/><BR/>
<BR/>
Report criteria:
</p>
<UL style="margin:0">
<xsl:for-each select="QZReportData/QZReportCriteria/QZReportOption">
<LI><xsl:value-of select="."/></LI>
</xsl:for-each>
</UL>
<BR/>
<center>
<table border="1" cellspacing="0">
<tr bgcolor="#000080">
<th colspan="6">
<font color="#FFFFFF">
<xsl:value-of select="QZReportData/EvMsgTable/QZReportTableTitle"/>
</font></th></tr>
<TR bgcolor="#CCCCCC">
<th>Severity</th>
<th>Event ID</th>
<th>Job ID</th>
<th>Date</th>
<th>Program</th>
<th>Computer</th>
</TR>
<xsl:for-each select="QZReportData/EvMsgTable/EVENT_TABLE_DATA">
<TR><xsl:if test="@severity='0'"> <xsl:attribute name="bgcolor">#99FFFF</xsl:attribute> </xsl:if>
<xsl:if test="@severity='3'"> <xsl:attribute name="bgcolor">#FFCC99</xsl:attribute> </xsl:if>
<xsl:if test="@severity='6'"> <xsl:attribute name="bgcolor">#FFFF99</xsl:attribute> </xsl:if>
<xsl:if test="@severity='9'"> <xsl:attribute name="bgcolor">#FF3366</xsl:attribute> </xsl:if>
<xsl:apply-templates/>

<td><xsl:choose>
<xsl:when test="@severity='9'">Critical</xsl:when>
<xsl:when test="@severity='6'">Major</xsl:when>
<xsl:when test="@severity='3'">Minor</xsl:when>
<xsl:otherwise>Information</xsl:otherwise>
</xsl:choose>
</td>
<td><xsl:value-of select="@id"/></td>
<td><xsl:value-of select="@jobId_l"/></td>
<td><xsl:value-of select="@timeSource"/></td>
<td><xsl:value-of select="@subsystem"/></td>
<td><xsl:value-of select="@client"/></td>
</TR>
</xsl:for-each>
<xsl:if test="not(QZReportData/EvMsgTable/EVENT_TABLE_DATA)">
<TR><td colspan="6">No events were found for the selected criteria.</td></TR>
</xsl:if>
</table>
</center>
</body>
</html>
</xsl:template>
</xsl:stylesheet>
