<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Command</name>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>最近打开(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>撤销(&amp;U)	Ctrl+Z</translation>
    </message>
    <message>
        <source>Cu&amp;t	Ctrl+X</source>
        <translation>剪切(&amp;T)	Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>复制(&amp;C)	Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>粘贴(&amp;P)	Ctrl+V</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Add to book marks</source>
        <translation>添加到书签</translation>
    </message>
    <message>
        <source>&amp;Tool</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>Handle</source>
        <translation>抓手</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Auto scroll</source>
        <translation>自动滚屏</translation>
    </message>
    <message>
        <source>Convert...</source>
        <translation>转换...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Toolbars and Docking Windows</source>
        <translation>工具栏和停靠窗口(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>状态栏(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Application Look</source>
        <translation>应用程序外观(&amp;A)</translation>
    </message>
    <message>
        <source>Windows &amp;2000</source>
        <translation>Windows &amp;2000</translation>
    </message>
    <message>
        <source>Office &amp;XP</source>
        <translation>Office &amp;XP</translation>
    </message>
    <message>
        <source>&amp;Windows XP</source>
        <translation>&amp;Windows XP</translation>
    </message>
    <message>
        <source>Office 200&amp;3</source>
        <translation>Office 200&amp;3</translation>
    </message>
    <message>
        <source>Visual Studio.NET 200&amp;5</source>
        <translation>Visual Studio.NET 200&amp;5</translation>
    </message>
    <message>
        <source>&amp;Blue Style</source>
        <translation>蓝色样式(&amp;B)</translation>
    </message>
    <message>
        <source>B&amp;lack Style</source>
        <translation>黑色样式(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Silver Style</source>
        <translation>银色样式(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Aqua Style</source>
        <translation>Aqua 样式(&amp;A)</translation>
    </message>
    <message>
        <source>Previous page image</source>
        <translation>上一页面图片</translation>
    </message>
    <message>
        <source>Next page image</source>
        <translation>下一页面图片</translation>
    </message>
    <message>
        <source>&amp;Go to...	Ctrl+G</source>
        <translation>转到(&amp;G)...	Ctrl+G</translation>
    </message>
    <message>
        <source>Themes...</source>
        <translation>主题...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Folivra...</source>
        <translation>关于 Folivra(&amp;A)...</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>向上翻页</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>向下翻页</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Text files(*.txt)|*.txt|All files(*.*)|*.*||</source>
        <translation>文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||</translation>
    </message>
    <message>
        <source>Open Txt Files.</source>
        <translation>打开 Txt 文件。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Convert current document to images.</source>
        <translation>将当前文档转换为图片。</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>转换</translation>
    </message>
    <message>
        <source>Save the active document</source>
        <translation>保存当前文档</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents</source>
        <translation>退出应用程序；提示保存文档</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>撤销上一步操作</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>重做上次撤销的操作</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard</source>
        <translation>剪切所选内容并放到剪贴板上</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Insert Clipboard contents</source>
        <translation>插入剪贴板内容</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Find the specified text</source>
        <translation>查找指定的文本</translation>
    </message>
    <message>
        <source>Replace specific text with different text</source>
        <translation>用其他文本替换指定的文本</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>显示或隐藏状态栏</translation>
    </message>
    <message>
        <source>Toggle Status Bar</source>
        <translation>切换状态栏</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>显示或隐藏工具栏</translation>
    </message>
    <message>
        <source>Toggle ToolBar</source>
        <translation>切换工具栏</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright</source>
        <translation>显示程序信息、版本号和版权</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Switch to the next window pane</source>
        <translation>切换到下一个窗口窗格</translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation>下一窗格</translation>
    </message>
    <message>
        <source>Switch back to the previous window pane</source>
        <translation>切换回上一个窗口窗格</translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation>上一窗格</translation>
    </message>
    <message>
        <source>Customize the toolbar</source>
        <translation>自定义工具栏</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Empty the list of books opened lately</source>
        <translation>清空最近打开的书的列表</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Go to a page or a percentage of the book</source>
        <translation>转到书中的某一页或某个百分比位置</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>转到</translation>
    </message>
    <message>
        <source>Add current document to book marks</source>
        <translation>将当前文档添加到书签</translation>
    </message>
    <message>
        <source>goto next page image</source>
        <translation>转到下一页面图片</translation>
    </message>
    <message>
        <source>next image</source>
        <translation>下一图片</translation>
    </message>
    <message>
        <source>goto previous page image</source>
        <translation>转到上一页面图片</translation>
    </message>
    <message>
        <source>previous image</source>
        <translation>上一图片</translation>
    </message>
    <message>
        <source>Handle tools</source>
        <translation>抓手工具</translation>
    </message>
    <message>
        <source>Selection tools</source>
        <translation>选择工具</translation>
    </message>
    <message>
        <source>Scroll up one screen</source>
        <translation>向上滚动一屏</translation>
    </message>
    <message>
        <source>page up</source>
        <translation>向上翻页</translation>
    </message>
    <message>
        <source>Scroll down one one screen</source>
        <translation>向下滚动一屏</translation>
    </message>
    <message>
        <source>page down</source>
        <translation>向下翻页</translation>
    </message>
    <message>
        <source>Auto scroll down slowly</source>
        <translation>缓慢地自动向下滚屏</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard</source>
        <translation>复制所选内容并放到剪贴板上</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>image file(*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||</source>
        <translation>图片文件(*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>目录(&amp;C)</translation>
    </message>
    <message>
        <source>Ne&amp;xt chapter	Ctrl+PgDown</source>
        <translation>下一章(&amp;X)	Ctrl+PgDown</translation>
    </message>
    <message>
        <source>P&amp;revious chapter	Ctrl+PgUp</source>
        <translation>上一章(&amp;R)	Ctrl+PgUp</translation>
    </message>
    <message>
        <source>C&amp;hapter pattern...</source>
        <translation>章节模式(&amp;H)...</translation>
    </message>
    <message>
        <source>Show or hide the chapters of the book</source>
        <translation>显示或隐藏书的章节</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>Go to the next chapter</source>
        <translation>转到下一章</translation>
    </message>
    <message>
        <source>Next chapter</source>
        <translation>下一章</translation>
    </message>
    <message>
        <source>Go to the previous chapter</source>
        <translation>转到上一章</translation>
    </message>
    <message>
        <source>Previous chapter</source>
        <translation>上一章</translation>
    </message>
    <message>
        <source>Give the pattern that chapter headings follow</source>
        <translation>指定章节标题所遵循的模式</translation>
    </message>
    <message>
        <source>Chapter pattern</source>
        <translation>章节模式</translation>
    </message>
    <message>
        <source>Find the next occurrence of the text</source>
        <translation>查找文本的下一处</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>查找下一个</translation>
    </message>
    <message>
        <source>Find the previous occurrence of the text</source>
        <translation>查找文本的上一处</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>查找上一个</translation>
    </message>
    <message>
        <source>Scroll &amp;faster	+</source>
        <translation>自动滚动加快(&amp;F)	+</translation>
    </message>
    <message>
        <source>Scroll &amp;slower	-</source>
        <translation>自动滚动减慢(&amp;S)	-</translation>
    </message>
    <message>
        <source>&amp;Pause scrolling	P</source>
        <translation>暂停滚动(&amp;P)	P</translation>
    </message>
    <message>
        <source>S&amp;ystem</source>
        <translation>系统(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;Encoding</source>
        <translation>编码(&amp;E)</translation>
    </message>
    <message>
        <source>T&amp;ypographic Line Breaking</source>
        <translation>排版断行(&amp;Y)</translation>
    </message>
    <message>
        <source>Zoom &amp;in	Ctrl++</source>
        <translation>放大(&amp;I)	Ctrl++</translation>
    </message>
    <message>
        <source>Zoom &amp;out	Ctrl+-</source>
        <translation>缩小(&amp;O)	Ctrl+-</translation>
    </message>
    <message>
        <source>Act&amp;ual size	Ctrl+0</source>
        <translation>实际大小(&amp;U)	Ctrl+0</translation>
    </message>
    <message>
        <source>&amp;Fit width</source>
        <translation>适合宽度(&amp;F)</translation>
    </message>
    <message>
        <source>F&amp;ull screen	F11</source>
        <translation>全屏(&amp;U)	F11</translation>
    </message>
    <message>
        <source>&amp;Larger text	Ctrl+]</source>
        <translation>增大文字(&amp;L)	Ctrl+]</translation>
    </message>
    <message>
        <source>S&amp;maller text	Ctrl+[</source>
        <translation>减小文字(&amp;M)	Ctrl+[</translation>
    </message>
    <message>
        <source>Read the book in the encoding its bytes show</source>
        <translation>按文件字节所显示的编码阅读本书</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>&amp;Automatic (%1)</source>
        <translation>自动(&amp;A) (%1)</translation>
    </message>
    <message>
        <source>&amp;Automatic</source>
        <translation>自动(&amp;A)</translation>
    </message>
    <message>
        <source>Read the book in another encoding</source>
        <translation>用另一种编码阅读本书</translation>
    </message>
    <message>
        <source>Break lines between words, keep punctuation off line starts and justify lines</source>
        <translation>在词与词之间断行，行首不放标点，并两端对齐</translation>
    </message>
    <message>
        <source>Typographic Line Breaking</source>
        <translation>排版断行</translation>
    </message>
    <message>
        <source>Show the book on the whole screen</source>
        <translation>全屏显示本书</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Leave the full screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Leave full screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Show the pages larger</source>
        <translation>放大显示页面</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Show the pages smaller</source>
        <translation>缩小显示页面</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Show the pages at their own size</source>
        <translation>按页面本身大小显示</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <source>Fit the page&apos;s width to the window</source>
        <translation>使页面宽度适合窗口</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>适合宽度</translation>
    </message>
    <message>
        <source>Scroll faster automatically</source>
        <translation>加快自动滚动</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>加快</translation>
    </message>
    <message>
        <source>Scroll slower automatically</source>
        <translation>减慢自动滚动</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>减慢</translation>
    </message>
    <message>
        <source>Pause the automatic scroll or go on with it</source>
        <translation>暂停或继续自动滚动</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Make the text of the theme larger</source>
        <translation>增大主题的文字</translation>
    </message>
    <message>
        <source>Larger text</source>
        <translation>增大文字</translation>
    </message>
    <message>
        <source>Make the text of the theme smaller</source>
        <translation>减小主题的文字</translation>
    </message>
    <message>
        <source>Smaller text</source>
        <translation>减小文字</translation>
    </message>
</context>
<context>
    <name>ReaderCommandLine</name>
    <message>
        <source>A reader for plain-text books.</source>
        <translation>纯文本书籍阅读器。</translation>
    </message>
    <message>
        <source>Text files: the first opens, the others go onto the recent list.</source>
        <translation>文本文件：打开第一个，其余的放入最近阅读列表。</translation>
    </message>
</context>
<context>
    <name>WindowCommands</name>
    <message>
        <source>Auto scroll paused</source>
        <translation>自动滚动已暂停</translation>
    </message>
    <message>
        <source>Auto scroll: %1 pixels a second</source>
        <translation>自动滚动：每秒 %1 像素</translation>
    </message>
</context>
<context>
    <name>folivra::CAboutDlg</name>
    <message>
        <source>About Folivra</source>
        <translation>关于 Folivra</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgConvert</name>
    <message>
        <source>Convert to Images</source>
        <translation>转换为图片</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>转换</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>prefix of images:</source>
        <translation>图片前缀:</translation>
    </message>
    <message>
        <source>output path:</source>
        <translation>输出路径:</translation>
    </message>
    <message>
        <source>image type:</source>
        <translation>图片类型:</translation>
    </message>
    <message>
        <source>progress:</source>
        <translation>进度:</translation>
    </message>
    <message>
        <source>The prefix name should not be empty!</source>
        <translation>前缀名不能为空！</translation>
    </message>
    <message>
        <source>Invalid prefix name!</source>
        <translation>前缀名无效！</translation>
    </message>
    <message>
        <source>Invalid output path!</source>
        <translation>输出路径无效！</translation>
    </message>
    <message>
        <source>There is no book to convert.</source>
        <translation>没有可转换的书。</translation>
    </message>
    <message>
        <source>The conversion could not be started.</source>
        <translation>无法开始转换。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Conversion finished.</source>
        <translation>转换完成。</translation>
    </message>
    <message>
        <source>Conversion cancelled.</source>
        <translation>转换已取消。</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;.
%2
%3 of %4 pages were written.</source>
        <translation>无法写入“%1”。
%2
已写入 %3 / %4 页。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgCustomize</name>
    <message>
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>&amp;Add &gt;</source>
        <translation>添加(&amp;A) &gt;</translation>
    </message>
    <message>
        <source>&lt; &amp;Remove</source>
        <translation>&lt; 移除(&amp;R)</translation>
    </message>
    <message>
        <source>Se&amp;parator</source>
        <translation>分隔符(&amp;P)</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>上移(&amp;U)</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>下移(&amp;D)</translation>
    </message>
    <message>
        <source>Re&amp;set</source>
        <translation>重置(&amp;S)</translation>
    </message>
    <message>
        <source>C&amp;ommands:</source>
        <translation>命令(&amp;O):</translation>
    </message>
    <message>
        <source>&amp;Toolbar buttons:</source>
        <translation>工具栏按钮(&amp;T):</translation>
    </message>
    <message>
        <source>— Separator —</source>
        <translation>— 分隔符 —</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFont</name>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>字体:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小:</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>示例</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFormDisplay</name>
    <message>
        <source>solid color</source>
        <translation>纯色</translation>
    </message>
    <message>
        <source>texture:</source>
        <translation>纹理:</translation>
    </message>
    <message>
        <source>has lines</source>
        <translation>带横线</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>right-bottom</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>left-bottom</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>right-top</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>left-top</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>background:</source>
        <translation>背景:</translation>
    </message>
    <message>
        <source>line color:</source>
        <translation>横线颜色:</translation>
    </message>
    <message>
        <source>line width:</source>
        <translation>横线宽度:</translation>
    </message>
    <message>
        <source>display page no:</source>
        <translation>显示页码:</translation>
    </message>
    <message>
        <source>The texture path is too long: a theme keeps at most %1 characters.</source>
        <translation>纹理路径太长：主题最多保存 %1 个字符。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFormMark</name>
    <message>
        <source>Enter an integer.</source>
        <translation>请输入一个整数。</translation>
    </message>
    <message>
        <source>center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>user</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Remarks: The image with alpha channel is the best image for warter mark.</source>
        <translation>备注：带 Alpha 通道的图片最适合用作水印。</translation>
    </message>
    <message>
        <source>Water Mark:</source>
        <translation>水印:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>(px)</source>
        <translation>(像素)</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>The water mark path is too long: a theme keeps at most %1 characters.</source>
        <translation>水印路径太长：主题最多保存 %1 个字符。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFormPage</name>
    <message>
        <source>page:</source>
        <translation>页面:</translation>
    </message>
    <message>
        <source>page width:</source>
        <translation>页面宽度:</translation>
    </message>
    <message>
        <source>(&gt;100px)</source>
        <translation>(&gt;100像素)</translation>
    </message>
    <message>
        <source>page height:</source>
        <translation>页面高度:</translation>
    </message>
    <message>
        <source>page gap:</source>
        <translation>页间距:</translation>
    </message>
    <message>
        <source>(px)</source>
        <translation>(像素)</translation>
    </message>
    <message>
        <source>page margin:</source>
        <translation>页边距:</translation>
    </message>
    <message>
        <source>left:</source>
        <translation>左:</translation>
    </message>
    <message>
        <source>top:</source>
        <translation>上:</translation>
    </message>
    <message>
        <source>right:</source>
        <translation>右:</translation>
    </message>
    <message>
        <source>bottom:</source>
        <translation>下:</translation>
    </message>
    <message>
        <source>Page width value is too small.</source>
        <translation>页面宽度值太小。</translation>
    </message>
    <message>
        <source>Page height value is too small.</source>
        <translation>页面高度值太小。</translation>
    </message>
    <message>
        <source>The page is too large: its width times its height may be at most %1 pixels.</source>
        <translation>页面太大：宽度乘以高度最多为 %1 像素。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFormText</name>
    <message>
        <source>select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Insert blanks before paragraph.</source>
        <translation>段首插入空格。</translation>
    </message>
    <message>
        <source>font:</source>
        <translation>字体:</translation>
    </message>
    <message>
        <source>text horz scale:</source>
        <translation>文字水平缩放:</translation>
    </message>
    <message>
        <source>line spacing:</source>
        <translation>行距:</translation>
    </message>
    <message>
        <source>Tab width:</source>
        <translation>制表符宽度:</translation>
    </message>
    <message>
        <source>(blanks)</source>
        <translation>(空格)</translation>
    </message>
    <message>
        <source>text color:</source>
        <translation>文字颜色:</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Font name: %1
Font size: %2px
Bold: %3
Italic: %4</source>
        <translation>字体名称：%1
字号：%2像素
粗体：%3
斜体：%4</translation>
    </message>
    <message>
        <source>The %1 must be from %2 to %3.</source>
        <translation>%1必须在 %2 到 %3 之间。</translation>
    </message>
    <message>
        <source>horizontal scale</source>
        <translation>水平缩放</translation>
    </message>
    <message>
        <source>line spacing</source>
        <translation>行距</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgNewBook</name>
    <message>
        <source>New book</source>
        <translation>新书</translation>
    </message>
    <message>
        <source>name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>file path:</source>
        <translation>文件路径:</translation>
    </message>
    <message>
        <source>position:</source>
        <translation>位置:</translation>
    </message>
    <message>
        <source>folder:</source>
        <translation>文件夹:</translation>
    </message>
    <message>
        <source>You should select a folder.</source>
        <translation>请选择一个文件夹。</translation>
    </message>
    <message>
        <source>The Name should not be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
    <message>
        <source>This folder holds as many book marks as can be kept. Choose another folder.</source>
        <translation>此文件夹中的书签已达上限。请选择其他文件夹。</translation>
    </message>
    <message>
        <source>The file path is too long to be kept in the book marks.</source>
        <translation>文件路径太长，无法保存在书签中。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgPropBook</name>
    <message>
        <source>Properities</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>file path:</source>
        <translation>文件路径:</translation>
    </message>
    <message>
        <source>position:</source>
        <translation>位置:</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgPropFolder</name>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>The name should not be empty.</source>
        <translation>名称不能为空。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgSetting</name>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>themes:</source>
        <translation>主题:</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgTheme</name>
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Water Mark</source>
        <translation>水印</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>theme name:</source>
        <translation>主题名称:</translation>
    </message>
    <message>
        <source>The name can&apos;t be empty.</source>
        <translation>名称不能为空。</translation>
    </message>
    <message>
        <source>The theme cannot be kept as it is: %1.</source>
        <translation>无法按原样保留该主题：%1。</translation>
    </message>
</context>
<context>
    <name>folivra::CEditBrowser</name>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Select image path</source>
        <translation>选择图片路径</translation>
    </message>
</context>
<context>
    <name>folivra::CFileView</name>
    <message>
        <source>Book Marks</source>
        <translation>书签</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>资源管理器</translation>
    </message>
    <message>
        <source>&amp;Open (double click)</source>
        <translation>打开(双击)(&amp;O)</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>删除(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Properities...</source>
        <translation>属性(&amp;P)...</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds %2. Remove it with everything in it?</source>
        <translation>文件夹“%1”中有%2。要删除它及其中的所有内容吗？</translation>
    </message>
    <message>
        <source>a book mark</source>
        <translation>一个书签</translation>
    </message>
    <message>
        <source>%1 book marks</source>
        <translation>%1 个书签</translation>
    </message>
    <message>
        <source>This folder holds as many book marks as can be kept. Choose another folder.</source>
        <translation>此文件夹中的书签已达上限。请选择其他文件夹。</translation>
    </message>
</context>
<context>
    <name>folivra::CMainFrame</name>
    <message>
        <source>The file does not exist.</source>
        <translation>该文件不存在。</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>这是一个文件夹，不是文件。</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>这不是普通文件。</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>无法读取该文件。</translation>
    </message>
    <message>
        <source>book marks</source>
        <translation>书签</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>The watermark &quot;%1&quot; cannot be read; the pages are shown without it.</source>
        <translation>无法读取水印“%1”；页面将不带水印显示。</translation>
    </message>
    <message>
        <source>The paper texture &quot;%1&quot; cannot be read; the pages are shown without it.</source>
        <translation>无法读取纸张纹理“%1”；页面将不带纹理显示。</translation>
    </message>
    <message>
        <source>themes</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>There is not enough memory to lay this book out in the theme &quot;%1&quot;. %2</source>
        <translation>内存不足，无法用主题“%1”排版这本书。%2</translation>
    </message>
    <message>
        <source>It keeps the theme it had.</source>
        <translation>它保留原来的主题。</translation>
    </message>
    <message>
        <source>The book was closed.</source>
        <translation>这本书已关闭。</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;.
There is not enough memory for this book.</source>
        <translation>无法打开“%1”。
内存不足，无法容纳这本书。</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>无法打开“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;.
%2</source>
        <translation>无法打开“%1”。
%2</translation>
    </message>
    <message>
        <source>The book read last, &quot;%1&quot;, is not there any more.</source>
        <translation>上次阅读的书“%1”已不存在。</translation>
    </message>
    <message>
        <source>reading places</source>
        <translation>阅读位置</translation>
    </message>
    <message>
        <source>Converting: %1 of %2 pages written</source>
        <translation>正在转换：已写入 %1 / %2 页</translation>
    </message>
    <message>
        <source>window layout</source>
        <translation>窗口布局</translation>
    </message>
    <message>
        <source>look</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>last folder</source>
        <translation>上次的文件夹</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not there any more: it was taken off the recent books.</source>
        <translation>“%1”已不存在，已从最近阅读的书中移除。</translation>
    </message>
    <message>
        <source>%1 recent books are not there any more: they were taken off the list.</source>
        <translation>最近阅读的书中有 %1 本已不存在，已从列表中移除。</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>转到</translation>
    </message>
    <message>
        <source>Page (1 to %1) or percentage (such as 50%):</source>
        <translation>页码（1 到 %1）或百分比（如 50%）：</translation>
    </message>
    <message>
        <source>Give a page from 1 to %1, or a percentage from 0% to 100%.</source>
        <translation>请输入 1 到 %1 之间的页码，或 0% 到 100% 之间的百分比。</translation>
    </message>
    <message>
        <source>Text size: %1 pixels</source>
        <translation>文字大小：%1 像素</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; again.
%2</source>
        <translation>无法重新读取“%1”。
%2</translation>
    </message>
    <message>
        <source>The file holds %1 control characters (such as NUL); they are shown as �</source>
        <translation>文件中有 %1 个控制字符（如 NUL），显示为 �</translation>
    </message>
    <message>
        <source>No installed font has %1 (%2); install e.g. %3</source>
        <translation>没有已安装的字体包含 %1（%2）；可安装例如 %3</translation>
    </message>
    <message>
        <source>Left off the recent list, since they cannot be read: %1</source>
        <translation>以下文件无法读取，未放入最近阅读列表：%1</translation>
    </message>
    <message>
        <source>You have no permission to read it.</source>
        <translation>没有读取它的权限。</translation>
    </message>
    <message>
        <source>Its path runs in a loop of symbolic links.</source>
        <translation>它的路径在符号链接中循环。</translation>
    </message>
    <message>
        <source>Its path is too long.</source>
        <translation>它的路径太长。</translation>
    </message>
    <message>
        <source>The file is %1 or larger.</source>
        <translation>该文件为 %1 或更大。</translation>
    </message>
    <message>
        <source>The watermark &quot;%1&quot; is %2 x %3 pixels, more than the %4 a picture may have for these pages; the pages are shown without it.</source>
        <translation>水印“%1”为 %2 x %3 像素，超过了这些页面的图片最多可有的 %4 像素；页面将不带水印显示。</translation>
    </message>
    <message>
        <source>The paper texture &quot;%1&quot; is %2 x %3 pixels, more than the %4 a picture may have for these pages; the pages are shown without it.</source>
        <translation>纸张纹理“%1”为 %2 x %3 像素，超过了这些页面的图片最多可有的 %4 像素；页面将不带纹理显示。</translation>
    </message>
    <message>
        <source>The watermark &quot;%1&quot; cannot be decoded (it is damaged, cut short or no picture of its kind); the pages are shown without it.</source>
        <translation>无法解码水印“%1”（它已损坏、不完整或不是该类型的图片）；页面将不带水印显示。</translation>
    </message>
    <message>
        <source>The paper texture &quot;%1&quot; cannot be decoded (it is damaged, cut short or no picture of its kind); the pages are shown without it.</source>
        <translation>无法解码纸张纹理“%1”（它已损坏、不完整或不是该类型的图片）；页面将不带纹理显示。</translation>
    </message>
    <message>
        <source>The watermark &quot;%1&quot; is no .png, .jpg or .bmp file; the pages are shown without it.</source>
        <translation>水印“%1”不是 .png、.jpg 或 .bmp 文件；页面将不带水印显示。</translation>
    </message>
    <message>
        <source>The paper texture &quot;%1&quot; is no .png, .jpg or .bmp file; the pages are shown without it.</source>
        <translation>纸张纹理“%1”不是 .png、.jpg 或 .bmp 文件；页面将不带纹理显示。</translation>
    </message>
    <message>
        <source>The theme &quot;%1&quot; is out of bounds: %2. It is shown within them.</source>
        <translation>主题“%1”超出范围：%2。将按范围内最接近的值显示。</translation>
    </message>
</context>
<context>
    <name>folivra::CViewTree</name>
    <message>
        <source>The name should not be empty string!</source>
        <translation>名称不能为空字符串！</translation>
    </message>
</context>
<context>
    <name>folivra::ColorButton</name>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>其他</translation>
    </message>
</context>
<context>
    <name>folivra::ContentsPane</name>
    <message>
        <source>Contents</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>Chapter pattern</source>
        <translation>章节模式</translation>
    </message>
    <message>
        <source>A regular expression that finds chapter headings in short lines.
Empty: the headings found by the reader itself (Chapter 1, 第一章, ...).</source>
        <translation>在短行中查找章节标题的正则表达式。
留空：使用阅读器自己找到的标题（Chapter 1、第一章……）。</translation>
    </message>
    <message>
        <source>Only for this book</source>
        <translation>仅用于这本书</translation>
    </message>
    <message>
        <source>This is not a regular expression the reader understands.</source>
        <translation>这不是阅读器能理解的正则表达式。</translation>
    </message>
</context>
<context>
    <name>folivra::FindBar</name>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一个</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>区分大小写</translation>
    </message>
    <message>
        <source>Full/half width alike</source>
        <translation>全角半角视为相同</translation>
    </message>
    <message>
        <source>Full-width and half-width forms match each other</source>
        <translation>全角和半角形式互相匹配</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>未找到</translation>
    </message>
    <message>
        <source>went on from the start</source>
        <translation>已从开头继续</translation>
    </message>
    <message>
        <source>went on from the end</source>
        <translation>已从末尾继续</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>第 %1 / %2 个</translation>
    </message>
    <message>
        <source>1 hit</source>
        <translation>1 处匹配</translation>
    </message>
    <message>
        <source>%1 hits</source>
        <translation>%1 处匹配</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>正在计数...</translation>
    </message>
</context>
<context>
    <name>folivra::FrameChrome</name>
    <message>
        <source>Open a book opened lately</source>
        <translation>打开最近打开过的书</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Customize...</source>
        <translation>自定义...</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
</context>
<context>
    <name>folivra::GoToPage</name>
    <message>
        <source>page %1 / %2   %3%</source>
        <translation>第 %1 / %2 页   %3%</translation>
    </message>
</context>
<context>
    <name>folivra::QtSettingsStore</name>
    <message>
        <source>NUL bytes</source>
        <translation>空字节</translation>
    </message>
    <message>
        <source>a quote left open</source>
        <translation>未闭合的引号</translation>
    </message>
    <message>
        <source>Some settings in %1 could not be read (%2). No copy of the file could be kept, so it is left as it is.</source>
        <translation>%1 中的部分设置无法读取（%2）。无法保留该文件的副本，因此保持原样。</translation>
    </message>
    <message>
        <source>Some settings in %1 could not be read (%2). The file as it was is kept in %3.</source>
        <translation>%1 中的部分设置无法读取（%2）。原文件已保存在 %3。</translation>
    </message>
    <message>
        <source>No copy of the damaged file could be kept beside it.</source>
        <translation>无法在旁边保留损坏文件的副本。</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>无法写入该文件。</translation>
    </message>
    <message>
        <source>Another Folivra process kept the settings locked; saving is tried again later.</source>
        <translation>另一个 Folivra 进程一直锁定着设置；稍后将再次尝试保存。</translation>
    </message>
    <message>
        <source>the end of the file, cut off</source>
        <translation>文件末尾（已被截断）</translation>
    </message>
    <message>
        <source>the end of the file, cut off in %1</source>
        <translation>文件末尾（在 %1 处被截断）</translation>
    </message>
    <message>
        <source>lines that are not settings</source>
        <translation>不是设置的行</translation>
    </message>
    <message>
        <source>Some settings in %1 could not be read (%2). The file is left as it is.</source>
        <translation>%1 中的部分设置无法读取（%2）。该文件保持原样。</translation>
    </message>
</context>
<context>
    <name>folivra::SaveReporter</name>
    <message>
        <source>The %1 could not be saved to %2:
%3

Changes made to them since the last save are lost.</source>
        <translation>无法将%1保存到 %2：
%3

自上次保存以来所做的更改已丢失。</translation>
    </message>
    <message>
        <source>Not saved: %1 (%2)</source>
        <translation>未保存：%1（%2）</translation>
    </message>
    <message>
        <source>the settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>The settings could not be written.</source>
        <translation>无法写入设置。</translation>
    </message>
    <message>
        <source> and </source>
        <translation>和</translation>
    </message>
</context>
<context>
    <name>folivra::ThemeFaultMessage</name>
    <message>
        <source>its font size is %1 pixels, outside %2 to %3</source>
        <translation>字号为 %1 像素，不在 %2 到 %3 之间</translation>
    </message>
    <message>
        <source>its horizontal scale is %1, outside %2 to %3</source>
        <translation>水平缩放为 %1，不在 %2 到 %3 之间</translation>
    </message>
    <message>
        <source>its line spacing is %1, outside %2 to %3</source>
        <translation>行距为 %1，不在 %2 到 %3 之间</translation>
    </message>
    <message>
        <source>its page width is %1 pixels, outside %2 to %3</source>
        <translation>页面宽度为 %1 像素，不在 %2 到 %3 之间</translation>
    </message>
    <message>
        <source>its page height is %1 pixels, outside %2 to %3</source>
        <translation>页面高度为 %1 像素，不在 %2 到 %3 之间</translation>
    </message>
    <message>
        <source>its page has %1 pixels, more than %2</source>
        <translation>页面有 %1 像素，超过了 %2</translation>
    </message>
    <message>
        <source>its left margin is %1 pixels, below 0</source>
        <translation>左边距为 %1 像素，小于 0</translation>
    </message>
    <message>
        <source>its top margin is %1 pixels, below 0</source>
        <translation>上边距为 %1 像素，小于 0</translation>
    </message>
    <message>
        <source>its right margin is %1 pixels, below 0</source>
        <translation>右边距为 %1 像素，小于 0</translation>
    </message>
    <message>
        <source>its bottom margin is %1 pixels, below 0</source>
        <translation>下边距为 %1 像素，小于 0</translation>
    </message>
    <message>
        <source>its page gap is %1 pixels, outside %2 to %3</source>
        <translation>页间距为 %1 像素，不在 %2 到 %3 之间</translation>
    </message>
    <message>
        <source>its margins leave %1 pixels across the page for the text, less than an em of its font (%2)</source>
        <translation>页边距只给文字留下 %1 像素的宽度，不足字体的一个字宽（%2）</translation>
    </message>
    <message>
        <source>its margins leave %1 pixels down the page for the text, less than a line of its font (%2)</source>
        <translation>页边距只给文字留下 %1 像素的高度，不足字体的一行（%2）</translation>
    </message>
</context>
</TS>
